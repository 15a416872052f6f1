/*
 * Runs the host's console: each line, whether typed or taken from the demo script, is split into
 * words and sent to a command. Commands drive the target session, the host's services, the
 * plug-in's command set and the UI driver, and report through Print. StartSession must run before
 * any command: it loads the plug-in, registers its library, attaches its components and opens the
 * session from the seed file. EndSession undoes this in the reverse order: disconnect, detach,
 * unload. The console's shared state includes the line queue pointer (guarded by linesMutex_,
 * which OnSignal uses to push "quit"), the last signal, and a count of printed lines that
 * ChooseMenuCommand uses to tell whether a command showed anything.
 */
#include "sim/host/console.h"

#include "sim/host/break_list_window.h"
#include "sim/host/refusal_text.h"
#include "sim/host/signal_watch.h"

#include "platform/afx.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sleep_tally.h"
#include "platform/ui.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

namespace simhost {

// The command with its arguments (its first word is the command's), then
// what it does, on lines of their own after the first.
struct HelpEntry {
    // ShowHelp matches a word against the part of this field before its first blank, so "go" and
    // "go until <addr>..." both answer "help go".
    const char* command;
    const char* text;
};

namespace {

// The interfaces the console asks the plug-in for.
const IID* const kQueriedInterfaces[] = {
    &IID_IHRegistryClient,   &IID_IHComponent,           &IID_IHWorkSpaceClient, &IID_IHWorkSpaceClient2,
    &IID_IHWorkSpaceClientExtra, &CLSID_Q3vVk3Target, &CLSID_Q3vVk3UiComponent, &IID_IHTarget,
};

// "load" with no name takes this file from ProgramFolder(), not from the working folder.
constexpr char kDefaultProgram[] = "Vk3Demo.mot";
// Addresses are checked against this bound and then cast to DWORD, so every accepted address fits
// 32 bits.
constexpr std::uint64_t kAddressLimit = 0xFFFFFFFFull;
// The largest "wait" argument; 3600 seconds times 1000 is 3,600,000 ms, which fits the DWORD that
// Wait takes.
constexpr std::uint64_t kMostWaitSeconds = 3600;
constexpr DWORD kDefaultWaitSeconds = 10;
// Sixteen bytes, which is the help's "10" read as hexadecimal, the reading its notes give by
// default.
constexpr DWORD kDefaultMemoryCount = 16;
// A program ended by a signal exits with 128 and the signal's number.
constexpr int kSignalExit = 128;
// How long the UI thread waits for a line before it serves its messages.
constexpr std::chrono::milliseconds kMessagePeriod{5};

// "help" prints the entries in this order; each entry's first line stands beside the command and
// its further lines stand at kHelpColumn.
const HelpEntry kHelp[] = {
    {"connect [ctrl|noctrl]",
     "starts the target session: connects to the emulator; the start-up asks\n"
     "whether Ctrl is held (held, it shows the Emulator Setting sheet): \"ctrl\"\n"
     "or \"noctrl\" answers without the question. With the seed session's\n"
     "settings the connect erases the chip's flash (the sheet's mode)"},
    {"disconnect", "saves the session and disconnects"},
    {"load [file]",
     "downloads an S-record program (Vk3Demo.mot by default; a relative name\n"
     "not in the working folder is looked for beside simhost; a name with blanks\n"
     "in double quotes, or each blank after a backslash)"},
    {"reset", "resets the CPU; the PC takes the program's reset vector (a go after\n"
              "a load needs it)"},
    {"go", "runs the program (it stops at a breakpoint)"},
    {"go until <addr>...", "runs until one of the addresses"},
    {"halt", "stops the running program"},
    {"step [over|out]", "steps one instruction, over a call, or out of the routine"},
    {"wait [s]", "waits for the program to stop, at most s seconds (decimal, 10 by default);\n"
                 "halts it when they run out"},
    {"regs", "the registers"},
    {"reg <name> <value>", "sets a register in the host's registers; the target takes it at the\n"
                           "next go or step (a reset sets the reset values)"},
    {"mem <addr> [count]", "shows memory (count 1 to 1000, that is 4,096; 10 by default)"},
    {"write <addr> <byte>...", "writes bytes"},
    {"break <addr>", "sets a PC breakpoint (at most 255); \"break list\", \"break remove <n>\"\n"
                     "(decimal n)"},
    {"conditions", "the break list's break conditions (and PC breakpoints)"},
    {"condition <n> edit [addr]", "opens break condition n's sheet (decimal n; with addr it is filled\n"
                                  "with a program-fetch condition there); \"condition <n> on|off|remove\""},
    {"click <addr>|<file>:<line> [menu]",
     "a click into the event column of the disassembly view or a source view:\n"
     "toggles a break condition there, or opens the channel menu (its items\n"
     "stay grey until \"conditions\" has read the break list once)"},
    {"marks", "the event columns' marks on the program's lines"},
    {"status", "the status window's pages"},
    {"trace", "the trace window"},
    {"registrations", "what the plug-in registered with the host's registry"},
    {"interfaces", "which interfaces the plug-in answers"},
    {"host", "the client and server registrations in place"},
    {"log", "every call the host received"},
    {"ui", "the plug-in's menus, toolbars and windows in the host"},
    {"menu <id>", "chooses a registered menu item or toolbar button (id in decimal, or 0x...,\n"
                  "as \"ui\" lists them)"},
    {"cmd <line>", "runs a line of the plug-in's commands in the command window"},
    {"help [command]", "this list, then the plug-in's command words and their syntax; with a\n"
                       "command (the host's or the plug-in's), that command alone"},
    {"quit", "halts, saves, disconnects, detaches, unloads and leaves"},
};

// These notes are printed only after the full list, not for "help <command>".
constexpr char kHelpNotes[] =
    "Numbers are hexadecimal unless marked: D'10 is decimal, H'10, 10h and 0x10 hexadecimal.\n"
    "Ctrl-C halts a program that go, step or wait waits for; at the prompt it quits.";

// The column the texts of the help start in.
constexpr std::size_t kHelpColumn = 25;

// Why the start-up's look at the Ctrl key matters, said where it asks.
constexpr char kCtrlAtConnect[] =
    "the start-up looks at the Ctrl key: held, it shows the Emulator Setting sheet before connecting; "
    "\"connect ctrl\" or \"connect noctrl\" answers without this question";

// The running word of a command that hands in its text later.
constexpr WORD kCommandRunsOn = 0xFFFF;
// How long "cmd" waits for such a text.
constexpr std::chrono::milliseconds kCompletionLimit{10000};

// Each byte goes through unsigned char, so bytes above 0x7F reach tolower without a negative
// value.
std::string Lowered(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return word;
}

// A program named by a relative path that is not in the working folder is
// looked for beside the host program, where the demo's program lies.
std::string ProgramPath(const std::string& name) {
    // A name counts as relative unless it starts with a slash or backslash or has a drive colon
    // second: "x.mot" is relative, "C:\x.mot" and "\x.mot" are not. An empty name is not relative,
    // so it is returned as it is.
    const bool relative = !name.empty() && name[0] != '\\' && name[0] != '/' && (name.size() < 2 || name[1] != ':');
    // A file found in the working folder wins over one beside the host program.
    if (!relative || GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return name;
    }
    const std::string beside = ProgramFolder() + name;
    // When neither place has the file, the name goes on unchanged, so the load's failure reports
    // the name that was typed.
    return GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES ? beside : name;
}

// The line's words. Blanks separate them; double quotes keep blanks in a
// word ("a b.mot"), as a backslash before a blank or a quote does
// (a\ b.mot). Any other backslash stays as it is, as Windows paths need.
// None when a quote is left open.
std::optional<std::vector<std::string>> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        // A backslash escapes only a quote or a blank after it. A trailing backslash, or one
        // before any other character, falls to the last branch and is kept.
        if (c == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '"' || std::isspace(static_cast<unsigned char>(line[i + 1])) != 0)) {
            word += line[++i];
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (blank && !quoted) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An odd number of unescaped quotes leaves quoted set, and the whole line is refused.
    if (quoted) {
        return std::nullopt;
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

}  // namespace

// RunScript runs these lines in order and stops at the first one that fails. "reset" follows
// "load" because a go after a load needs the reset vector in the PC.
const std::vector<std::string> kDemoScript = {
    "connect",        "regs",         "load",           "reset",    "mem C000 20",
    "break C010",     "go",           "break list",     "break remove 1", "click C010",
    "conditions",     "reset",        "go",             "condition 1 remove", "step",
    "step over",      "step out",     "reg PC C000",    "step",     "go until C010",
    "go",             "mem 09F0 10",  "halt",           "write 0400 11 22 33 44",
    "mem 0400 10",    "status",       "disconnect",
};

std::string DefaultSeedFile() {
    return ProgramFolder() + "simhost_session.ini";
}

// The session prints through this console's Print, so its lines share the output lock and the
// printed_ count.
Console::Console(SimHost& host, std::istream& in, std::ostream& out, bool interactive, std::string seedFile)
    : host_(host),
      in_(in),
      out_(out),
      interactive_(interactive),
      seedFile_(std::move(seedFile)),
      ui_(in, out, interactive),
      session_(host, [this](const std::string& line) { Print(line); }),
      commands_(host.Services(), host.Log()) {
    // Only an interactive console installs a label asker; a scripted run leaves the chooser's
    // asker as it was.
    if (interactive) {
        // The host's label chooser asks the person at the console.
        host_.Services().Labels().SetAsker([this]() -> std::optional<std::string> {
            // Once "quit" has been given, every later label question is cancelled without asking.
            if (ui_.QuitAsked()) {
                return std::nullopt;
            }
            const auto asked = [this] {
                std::lock_guard lock(ui_.OutputLock());
                out_ << "[choose a label]\nlabel (empty to cancel): " << std::flush;
            };
            std::string label;
            bool answered = false;
            // While RunInteractive owns a line queue, the answer is taken from it, so the question
            // and the typed line stay in order with queued commands. Without the queue, the answer
            // is read straight from in_.
            if (lines_ != nullptr) {
                answered = lines_->TakeAnswer(label, asked);
            } else {
                asked();
                answered = static_cast<bool>(std::getline(in_, label));
            }
            if (!answered || label.empty()) {
                return std::nullopt;
            }
            // "quit" typed as a label marks the quit and cancels the choice; Run then ends the
            // session after the command that asked.
            if (ui_.TakeQuit(label)) {
                Print("[quit: no label chosen; the session ends]");
                return std::nullopt;
            }
            return label;
        });
    }
}

// The asker captures this console, so it is removed before the console goes away.
Console::~Console() {
    host_.Services().Labels().SetAsker(nullptr);
}

// The lock is the one the UI driver writes under, so lines from other threads are not split.
// printed_ counts every line, and ChooseMenuCommand reads it.
void Console::Print(const std::string& line) {
    std::lock_guard lock(ui_.OutputLock());
    out_ << line << "\n" << std::flush;
    ++printed_;
}

// Returns false when the module fails to load, or when opening the session from the seed file
// fails. Registrations and interfaces are shown before attaching, and the host's registrations
// after it.
bool Console::StartSession() {
    if (!host_.Load()) {
        Print("simhost: " + host_.LoadError());
        return false;
    }
    Print("simhost: loaded the plug-in module");
    Print("LibraryRegister: " + OutcomeText(host_.Services(), host_.RegisterLibrary()));
    ShowRegistrations();
    ShowInterfaces();
    Print("attach: " + OutcomeText(host_.Services(), host_.AttachComponents()));
    for (const AttachedComponent& component : host_.Components()) {
        Print("  " + component.name + ": " + OutcomeText(host_.Services(), component.attachResult));
    }
    ShowHostRegistrations();
    return session_.OpenSession(seedFile_);
}

void Console::EndSession() {
    // EndSession can be reached after a failed load; with no module, none of the steps below
    // apply.
    if (host_.Module() == nullptr) {
        return;  // the plug-in never loaded: there is nothing to end
    }
    // The disconnect comes before the detach, so the session is saved while the components are
    // still attached.
    if (session_.Connected()) {
        session_.Disconnect();
    }
    Print("detach: " + OutcomeText(host_.Services(), host_.DetachComponents()));
    ShowHostRegistrations();
    host_.Unload();
    Print("simhost: unloaded the plug-in module");
}

int Console::RunScript() {
    const auto started = std::chrono::steady_clock::now();
    // The tally taken before and after measures how long the run really slept.
    const std::uint64_t sleptBefore = platform::RealSleptMilliseconds();
    bool ok = StartSession();
    // When the module loaded but the session did not open, ok is false: the loop is skipped but
    // EndSession still runs.
    if (!ok && host_.Module() == nullptr) {
        return 1;  // the plug-in did not load: the demo ends at its line
    }
    // A signal stops the script between lines; OnSignal sets signal_ from another context.
    for (std::size_t i = 0; ok && signal_ == 0 && i < kDemoScript.size(); ++i) {
        Print("simhost> " + kDemoScript[i]);
        ok = Run(kDemoScript[i]) == Outcome::Done;
    }
    const int signal = signal_;
    if (signal != 0) {
        Print("simhost: " + SignalName(signal) + ": the demo stops here");
    } else if (!ok) {
        Print("simhost: the demo failed");
    }
    EndSession();
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The plug-in's fixed waits are the real sleep minus the session's own host sleeps. For
    // example, with 5000 ms of wall time, 1200 ms slept and 200 ms of that the host's, fixed is
    // 1000 and beyond is 4000.
    const std::uint64_t fixed = platform::RealSleptMilliseconds() - sleptBefore - session_.HostSleptMilliseconds();
    const auto beyond = static_cast<std::int64_t>(wall.count()) - static_cast<std::int64_t>(fixed);
    Print("simhost: " + std::to_string(wall.count()) + " ms of wall time, " + std::to_string(fixed) +
          " ms of them the plug-in's fixed waits, " + std::to_string(beyond) + " ms beyond them");
    // Worked example: SIGTERM (15) exits with 143, a failed line exits with 1, and a completed
    // demo exits with 0.
    return signal != 0 ? kSignalExit + signal : ok ? 0 : 1;
}

// lines_ is published under linesMutex_, so OnSignal can push "quit" into this queue at any time
// from here on.
int Console::RunInteractive(LineQueue& lines) {
    {
        std::lock_guard lock(linesMutex_);
        lines_ = &lines;
    }
    // Questions the UI driver asks take their answers from the same queue as commands. The flag
    // tells the driver whether the lines come from somewhere other than a terminal.
    ui_.SetLineSource(
        [&lines](const std::function<void()>& asked, std::string& line) { return lines.TakeAnswer(line, asked); },
        !lines.TypedAtTerminal());
    const bool started = StartSession();
    if (started) {
        Print("type \"help\" for the commands");
    }
    // The loop ends on "quit" or "exit", on a quit given to a question, on the end of input, or
    // when StartSession failed.
    for (bool more = started; more && !ui_.QuitAsked();) {
        {
            std::lock_guard lock(ui_.OutputLock());
            out_ << "simhost> " << std::flush;
        }
        std::string line;
        // Each try waits at most kMessagePeriod; between tries the UI thread's waiting messages
        // are served, so windows and boxes stay live while the prompt waits.
        while (!lines.TakeCommand(line, kMessagePeriod)) {
            // A box on another thread (the go thread's) may take "quit".
            if (lines.Finished() || ui_.QuitAsked()) {
                Print("");
                more = false;
                break;
            }
            platform::ProcessWaitingMessages();
            // A run ended by a box that took "quit" ends after the box has
            // answered, so QuitAsked, read after the run's end, tells it:
            // the session ends there and takes no line at a new prompt.
            if (session_.CheckRunEnded() && !ui_.QuitAsked()) {
                // The program stopped by itself: its report stands after
                // the prompt, which is shown again under it.
                std::lock_guard lock(ui_.OutputLock());
                out_ << "simhost> " << std::flush;
            }
        }
        // A line typed after a box took "quit" is not run.
        if (more && !ui_.QuitAsked()) {
            // Run returns Quit both for "quit"/"exit" and for a quit answered inside the command.
            more = Run(line) != Outcome::Quit;
        }
    }
    const int signal = signal_;
    if (signal != 0) {
        Print("");
        Print("simhost: " + SignalName(signal) + ": the session ends");
    }
    EndSession();
    // The UI driver's line source is removed before lines_ is cleared, so no question reads from a
    // queue that is about to go.
    ui_.SetLineSource(nullptr, false);
    {
        std::lock_guard lock(linesMutex_);
        lines_ = nullptr;
    }
    // A session that never started exits with 1, whatever the signal.
    if (!started) {
        return 1;
    }
    // Ctrl-C at the prompt is the person's quit.
    return signal == 0 || signal == SIGINT ? 0 : kSignalExit + signal;
}

// CutRunWaitShort is asked first in every case. In an interactive console, a SIGINT that cut a go,
// step or wait only halts the program, and the session goes on.
void Console::OnSignal(int number) {
    const bool cut = session_.CutRunWaitShort();
    if (number == SIGINT && cut && interactive_) {
        return;  // the waiting command halts the program and the prompt returns
    }
    // RunScript and RunInteractive read signal_ after their loops to choose the message and the
    // exit code.
    signal_ = number;
    // Whatever waits for a line takes this one first: at the prompt the
    // session ends, at a question its way out is taken.
    std::lock_guard lock(linesMutex_);
    if (lines_ != nullptr) {
        lines_->PushFront("quit");
    }
}

// Always returns false, so callers can write "return Usage(...)". The reason that Number left is
// appended once and then cleared, so it does not attach to a later usage line.
bool Console::Usage(const std::string& usage) {
    Print("usage: " + usage + (badArgument_.empty() ? "" : " (" + badArgument_ + ")"));
    badArgument_.clear();
    return false;
}

// Parses with the host's evaluator in the given radix (or the header's default) and accepts only
// values up to limit. On failure, value is left untouched and badArgument_ holds the reason.
// Example: "wait 4000" with limit 3600 and radix 10 leaves "\"4000\" is outside 0 to 3600".
bool Console::Number(const std::string& text, std::uint64_t limit, std::uint64_t& value, int radix) {
    const auto parsed = host_.Services().Evaluator().Parse(text, radix);
    if (!parsed) {
        badArgument_ = "\"" + text + "\" is not a number";
        return false;
    }
    if (*parsed > limit) {
        // The bound in the radix the argument is read in.
        char bound[24];
        // Twenty-four bytes hold the 20 decimal digits of a 64-bit value, or "0x" and 16 hex
        // digits, with the terminator.
        std::snprintf(bound, sizeof(bound), radix == 10 ? "%llu" : "0x%llX", static_cast<unsigned long long>(limit));
        badArgument_ = "\"" + text + "\" is outside 0 to " + bound;
        return false;
    }
    value = *parsed;
    return true;
}

// Returns Done for an empty or blank line. Returns Failed for an open quote, a refused command, or
// "quit" with arguments.
Console::Outcome Console::Run(const std::string& line) {
    std::optional<std::vector<std::string>> parsed = Words(line);
    if (!parsed) {
        Print("the line leaves a double quote open (\"a b.mot\" or a\\ b.mot name a file with a blank)");
        return Outcome::Failed;
    }
    std::vector<std::string> words = std::move(*parsed);
    if (words.empty()) {
        return Outcome::Done;
    }
    // Command words are taken in any case, as the plug-in's own are.
    const std::string command = Lowered(words.front());
    words.erase(words.begin());
    // "quit" and "exit" are handled before any run check, so they work even while a program runs.
    if (command == "quit" || command == "exit") {
        return words.empty() ? Outcome::Quit : (Usage(command), Outcome::Failed);
    }
    // Any run that ended since the last line is reported before this command's output.
    session_.CheckRunEnded();
    const bool done = RunCommand(command, words, line);
    // "quit" given to a question the command asked ends the session after it.
    if (ui_.QuitAsked()) {
        return Outcome::Quit;
    }
    return done ? Outcome::Done : Outcome::Failed;
}

// Returns whether the command did its work. Each branch checks its own arguments and reports
// through Usage or Print when it refuses.
bool Console::RunCommand(const std::string& command, std::vector<std::string>& words, const std::string& line) {
    // Yields true when the command was given no arguments; otherwise it prints the usage and
    // yields false.
    const auto none = [&](const char* usage) { return words.empty() || Usage(usage); };
    if (command == "connect") {
        if (words.size() > 1 || (words.size() == 1 && words[0] != "ctrl" && words[0] != "noctrl")) {
            return Usage("connect [ctrl|noctrl]");
        }
        // Already connected: Connect with no callback reports that, and no Ctrl question is asked.
        if (session_.Connected()) {
            return session_.Connect();  // says so
        }
        // Asked before the connect begins: a way out of the question
        // ("quit", Ctrl-C, the end of input) then connects nothing.
        const std::optional<bool> ctrl =
            words.empty() ? ui_.AskKey(VK_CONTROL, kCtrlAtConnect) : std::optional<bool>(words[0] == "ctrl");
        if (!ctrl) {
            Print("connect: nothing connected; the session ends");
            return false;
        }
        // KeyScope holds the Ctrl key in the answered state for the whole connect and gives it
        // back when the branch returns.
        const ConsoleUiDriver::KeyScope held(ui_, VK_CONTROL, ctrl, kCtrlAtConnect);
        // Only boxes cancelled after this count belong to this connect; the callback names the
        // last one as the reason nothing connected.
        const std::size_t cancelledBefore = ui_.Cancelled().size();
        return session_.Connect([&]() -> std::string {
            const std::vector<std::string> cancelled = ui_.Cancelled();
            return cancelled.size() > cancelledBefore ? cancelled.back() + " was cancelled: nothing connected"
                                                      : std::string();
        });
    }
    if (command == "disconnect") {
        return none("disconnect") && session_.Disconnect();
    }
    if (command == "load") {
        if (words.size() > 1) {
            return Usage("load [file] (a name with a blank in double quotes)");
        }
        // An empty word comes only from load "", which would otherwise name no file.
        if (words.size() == 1 && words[0].empty()) {
            Print("load: no file named (\"load\" alone loads " + std::string(kDefaultProgram) + ")");
            return false;
        }
        return session_.Load(words.empty() ? ProgramFolder() + kDefaultProgram : ProgramPath(words[0]));
    }
    if (command == "reset") {
        return none("reset") && session_.Reset();
    }
    if (command == "go") {
        return GoCommand(words);
    }
    if (command == "halt") {
        return none("halt") && session_.Halt();
    }
    if (command == "step") {
        return StepCommand(words);
    }
    if (command == "wait") {
        std::uint64_t seconds = kDefaultWaitSeconds;
        // The seconds are read in decimal: "wait 30" waits 30,000 ms.
        if (words.size() > 1 || (words.size() == 1 && !Number(words[0], kMostWaitSeconds, seconds, 10))) {
            return Usage("wait [seconds]");
        }
        return session_.Wait(static_cast<DWORD>(seconds * 1000));
    }
    if (command == "regs") {
        return none("regs") && session_.ShowRegisters();
    }
    if (command == "reg") {
        std::uint64_t value = 0;
        // The value is read in the default radix, bounded to 32 bits, and stored in the host's
        // registers for the next go or step.
        if (words.size() != 2 || !Number(words[1], 0xFFFFFFFF, value)) {
            return Usage("reg <name> <value>");
        }
        return session_.SetRegister(words[0], static_cast<DWORD>(value));
    }
    if (command == "mem") {
        return Memory(words);
    }
    if (command == "write") {
        return Write(words);
    }
    if (command == "break") {
        return Break(words);
    }
    if (command == "conditions") {
        return none("conditions") && ShowConditions();
    }
    if (command == "condition") {
        return Condition(words);
    }
    if (command == "click") {
        return Click(words);
    }
    if (command == "marks") {
        return none("marks") && ShowMarks();
    }
    if (command == "status" || command == "trace") {
        if (!none(command.c_str())) {
            return false;
        }
        // Both views report no result, so the command always counts as done.
        command == "status" ? session_.ShowStatus() : session_.ShowTrace();
        return true;
    }
    if (command == "cmd") {
        // The plug-in gets the raw rest of the line, so its quotes and backslashes survive, where
        // Words would have removed them. Traced: "  cmd  foo \"a b\"" gives start 2, rest 7, and
        // passes "foo \"a b\"". Only spaces are skipped.
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t rest = line.find_first_not_of(' ', start + command.size());
        return words.empty() ? Usage("cmd <line>") : CommandLine(line.substr(rest));
    }
    if (command == "help") {
        return words.size() > 1 ? Usage("help [command]") : ShowHelp(words.empty() ? std::string() : words[0]);
    }
    if (command == "menu") {
        return words.size() == 1 ? ChooseMenuCommand(words[0]) : Usage("menu <id>");
    }
    // These five commands take no arguments; they are checked once here, before they are told
    // apart.
    static const char* const kPlain[] = {"registrations", "interfaces", "host", "log", "ui"};
    if (std::find(std::begin(kPlain), std::end(kPlain), command) != std::end(kPlain) && !none(command.c_str())) {
        return false;
    }
    if (command == "registrations") {
        ShowRegistrations();
    } else if (command == "interfaces") {
        ShowInterfaces();
    } else if (command == "host") {
        ShowHostRegistrations();
    } else if (command == "log") {
        ShowLog();
    } else if (command == "ui") {
        ShowUi();
    } else {
        // The line already split once, so the reparse cannot fail; the word is printed as typed,
        // not lowered.
        Print("unknown command \"" + Words(line)->front() + "\" (\"help\" lists the commands)");
        return false;
    }
    return true;
}

// Page 1 is printed before page 0. The session's connection count is recorded in breakListReadIn_,
// the mark that the break list has been read on this connection.
bool Console::ShowConditions() {
    const BreakListWindow window(host_.Services());
    if (!window.HasServer()) {
        Print("conditions: no break list (\"connect\" first)");
        return false;
    }
    breakListReadIn_ = session_.Connections();
    Print("[" + window.Header() + "]");
    PrintLines(window.Text(1), "  ");
    PrintLines(window.Text(0), "  ");
    return true;
}

bool Console::Condition(const std::vector<std::string>& words) {
    const char* const usage = "condition <n> edit [addr] | condition <n> on|off|remove";
    std::uint64_t number = 0;
    // n is decimal, 1 to 8, and becomes a zero-based index: "condition 3 on" acts on index 2 of
    // page 1.
    if (words.size() < 2 || !Number(words[0], 8, number, 10) || number == 0) {
        return Usage(usage);
    }
    const BreakListWindow window(host_.Services());
    if (!window.HasServer()) {
        Print("condition: no break list (\"connect\" first)");
        return false;
    }
    breakListReadIn_ = session_.Connections();
    const auto index = static_cast<LONG>(number - 1);
    const std::string& verb = words[1];
    HRESULT result = E_FAIL;
    if (verb == "edit" && words.size() <= 3) {
        if (words.size() == 3) {
            std::uint64_t address = 0;
            if (!Number(words[2], kAddressLimit, address)) {
                return Usage(usage);
            }
            // What the person would type: the address page's first box off,
            // then the address into its first field.
            char text[16];
            // The address in upper-case hex with no prefix: C010 is typed as "C010". Eight digits
            // and the terminator fit in 16 bytes.
            std::snprintf(text, sizeof(text), "%X", static_cast<unsigned>(address));
            // The filler runs on the next dialog the UI driver shows, which is the sheet that Edit
            // opens. It clears the first check box and fills the first enabled edit field.
            ui_.FillNextDialog([address = std::string(text)](platform::UiDialog& dialog) {
                for (const platform::ControlView& control : dialog.View().controls) {
                    if (control.kind == "check box") {
                        dialog.Check(control.id, false);
                        break;
                    }
                }
                for (const platform::ControlView& control : dialog.View().controls) {
                    if (control.kind == "edit" && control.enabled) {
                        dialog.SetText(control.id, address);
                        break;
                    }
                }
            });
        }
        result = window.Edit(1, index);
    } else if ((verb == "on" || verb == "off") && words.size() == 2) {
        result = window.Enable(1, index, verb == "on");
    } else if (verb == "remove" && words.size() == 2) {
        result = window.Remove(1, index);
    } else {
        return Usage(usage);
    }
    // A refusal is turned into text by the host's services; on success, the page is shown again to
    // reflect the change.
    if (FAILED(result)) {
        Print("condition: " + RefusalText(host_.Services(), result));
        return false;
    }
    PrintLines(window.Text(1), "  ");
    return true;
}

bool Console::GoCommand(const std::vector<std::string>& words) {
    if (words.empty()) {
        return session_.Go();
    }
    if (words[0] != "until" || words.size() < 2) {
        return Usage("go | go until <addr>...");
    }
    // Every address is parsed before the run starts, so one bad address runs nothing.
    std::vector<DWORD> addresses;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::uint64_t address = 0;
        if (!Number(words[i], kAddressLimit, address)) {
            return Usage("go until <addr>...");
        }
        addresses.push_back(static_cast<DWORD>(address));
    }
    return session_.GoUntil(addresses);
}

bool Console::StepCommand(const std::vector<std::string>& words) {
    if (words.empty()) {
        return session_.Step(StepKind::In);
    }
    if (words.size() == 1 && words[0] == "over") {
        return session_.Step(StepKind::Over);
    }
    if (words.size() == 1 && words[0] == "out") {
        return session_.Step(StepKind::Out);
    }
    return Usage("step [over|out]");
}

// Both numbers are checked here only against kAddressLimit before ShowMemory takes them.
bool Console::Memory(const std::vector<std::string>& words) {
    std::uint64_t start = 0;
    std::uint64_t count = kDefaultMemoryCount;
    if (words.empty() || words.size() > 2 || !Number(words[0], kAddressLimit, start) ||
        (words.size() == 2 && !Number(words[1], kAddressLimit, count))) {
        return Usage("mem <addr> [count]");
    }
    return session_.ShowMemory(static_cast<DWORD>(start), static_cast<DWORD>(count));
}

// Every byte must parse and be at most 0xFF before anything is written, so a bad byte writes none
// of them.
bool Console::Write(const std::vector<std::string>& words) {
    std::uint64_t start = 0;
    if (words.size() < 2 || !Number(words[0], kAddressLimit, start)) {
        return Usage("write <addr> <byte>...");
    }
    std::vector<BYTE> bytes;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::uint64_t byte = 0;
        if (!Number(words[i], 0xFF, byte)) {
            return Usage("write <addr> <byte>...");
        }
        bytes.push_back(static_cast<BYTE>(byte));
    }
    return session_.WriteMemory(static_cast<DWORD>(start), bytes);
}

bool Console::Break(const std::vector<std::string>& words) {
    const char* const usage = "break <addr> | break list | break remove <n>";
    if (words.size() == 1 && words[0] == "list") {
        if (!session_.Connected()) {
            Print("break: not connected (\"connect\" first)");
            return false;
        }
        session_.ShowBreaks();
        return true;
    }
    std::uint64_t value = 0;
    if (words.size() == 2 && words[0] == "remove") {
        // The number is decimal and bounded by kMostMemoryBytes. badArgument_ is cleared because
        // this branch prints its own message instead of calling Usage.
        if (!Number(words[1], kMostMemoryBytes, value, 10)) {
            badArgument_.clear();
            Print("break: \"" + words[1] + "\" is no breakpoint number: \"break remove\" takes the decimal number "
                  "that \"break list\" shows (#1 is \"break remove 1\")");
            return false;
        }
        return session_.RemoveBreak(static_cast<std::size_t>(value));
    }
    if (words.size() != 1 || !Number(words[0], kAddressLimit, value)) {
        return Usage(usage);
    }
    return session_.AddBreak(static_cast<DWORD>(value));
}

void Console::ShowHelpEntry(const HelpEntry& entry) {
    std::istringstream lines(entry.text);
    std::string line;
    std::getline(lines, line);
    std::string first = entry.command;
    if (first.size() + 1 > kHelpColumn) {
        // Too long for the column: the text starts on the same line, after it.
        Print(first + "  " + line);
    } else {
        first.resize(kHelpColumn, ' ');
        Print(first + line);
    }
    while (std::getline(lines, line)) {
        Print(std::string(kHelpColumn, ' ') + line);
    }
}

bool Console::ShowHelp(const std::string& word) {
    const auto clients = commands_.ClientWords();
    const auto texts = host_.Services().CommandSyntax().Texts();
    // One of the plug-in's commands: its names and syntax.
    const auto showClient = [&](const std::vector<std::string>& names) {
        std::string joined;
        for (const std::string& name : names) {
            joined += (joined.empty() ? "" : ", ") + name;
        }
        Print("  " + joined);
        // The syntax texts are keyed by the lowered first name, so a command's aliases find no
        // text of their own.
        const auto found = names.empty() ? texts.end() : texts.find(Lowered(names.front()));
        if (found != texts.end()) {
            PrintLines(found->second.text, "      ");
        }
    };
    if (!word.empty()) {
        bool found = false;
        for (const HelpEntry& entry : kHelp) {
            const std::string command = entry.command;
            // The word is compared lowered, while the entries are compared as written. "help go"
            // shows both go entries, and a word can match host and plug-in commands at once.
            if (command.substr(0, command.find(' ')) == Lowered(word)) {
                ShowHelpEntry(entry);
                found = true;
            }
        }
        for (const std::vector<std::string>& names : clients) {
            if (std::any_of(names.begin(), names.end(),
                            [&](const std::string& name) { return Lowered(name) == Lowered(word); })) {
                Print("the plug-in's command (\"cmd " + word + " ...\"; name, alias, syntax):");
                showClient(names);
                found = true;
            }
        }
        // When nothing matched, the message adds that the plug-in's commands appear only once
        // connected, if none are known yet.
        if (!found) {
            Print("help: no command \"" + word + "\"" +
                  (clients.empty() ? " (the plug-in's commands are known once connected)" : "") +
                  " (\"help\" lists the commands)");
        }
        return found;
    }
    for (const HelpEntry& entry : kHelp) {
        ShowHelpEntry(entry);
    }
    PrintLines(kHelpNotes, "");
    if (clients.empty()) {
        Print("the plug-in's commands (\"cmd <word> ...\") are listed once connected: the plug-in makes them at "
              "\"connect\"");
        return true;
    }
    Print("the plug-in's commands (\"cmd <word> ...\"; name, alias, syntax):");
    for (const std::vector<std::string>& names : clients) {
        showClient(names);
    }
    return true;
}

void Console::PrintLines(const std::string& text, const std::string& indent) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Print(indent + line);
    }
}

// Refuses only when the plug-in has no command words and no session is connected.
bool Console::CommandLine(const std::string& line) {
    // The plug-in makes its commands at connect and takes them back at
    // disconnect: without them every word would be "unknown".
    if (commands_.ClientWords().empty() && !session_.Connected()) {
        Print("cmd: not connected (\"connect\" first)");
        return false;
    }
    HostCommandOutput& output = host_.Services().CommandOutput();
    // Window output is cleared first, so only this command's lines are shown under it.
    output.ClearLines();
    const std::size_t completedBefore = commands_.CompletedTexts().size();
    const CommandOutput answer = commands_.Execute(line);
    PrintLines(answer.text, "");
    // A status of kCommandRunsOn means the text comes later; the wait lasts at most
    // kCompletionLimit, and a timeout is reported but does not fail the command.
    const bool later = answer.status == kCommandRunsOn;
    if (later && !commands_.AwaitCompletion(completedBefore, kCompletionLimit)) {
        Print("cmd: the command did not finish");
    }
    for (const std::string& written : output.Lines()) {
        PrintLines(written, "[window] ");
    }
    if (later) {
        const auto completed = commands_.CompletedTexts();
        if (completed.size() > completedBefore) {
            // The first text completed after this command started is the one it handed in.
            PrintLines(completed[completedBefore], "");
        }
    }
    Print("cmd: " + OutcomeText(host_.Services(), answer.result));
    // Success follows the command's HRESULT, not whether it printed anything.
    return SUCCEEDED(answer.result);
}

void Console::ShowRegistrations() {
    Print("registered with the host:");
    for (const ComponentRegistration& registration : host_.Registry().Registrations()) {
        // Target registrations also list their ids; component registrations show only the
        // category.
        if (registration.isTarget) {
            std::string ids;
            for (const IID& id : registration.ids) {
                ids += " " + IdName(id);
            }
            Print("  target \"" + registration.name + "\", family \"" + registration.family + "\", kind " +
                  std::to_string(registration.kindOrCategory) + ", class " + GuidText(registration.clsid) + " (" +
                  IdName(registration.clsid) + ")");
            Print("    with " + std::to_string(registration.ids.size()) + " ids:" + ids);
        } else {
            Print("  component \"" + registration.name + "\", category " +
                  std::to_string(registration.kindOrCategory) + ", class " + GuidText(registration.clsid) + " (" +
                  IdName(registration.clsid) + ")");
        }
    }
}

void Console::ShowInterfaces() {
    Print("QueryInterface:");
    for (const IID* iid : kQueriedInterfaces) {
        void* object = nullptr;
        const HRESULT result = host_.QueryPluginInterface(*iid, &object);
        // An interface counts as found only when the query returns S_OK and a non-null object.
        const bool found = result == S_OK && object != nullptr;
        Print("  " + IdName(*iid) + ": " + (found ? "found" : OutcomeText(host_.Services(), result)));
    }
}

void Console::ShowHostRegistrations() {
    const auto registrations = host_.Services().Registrations();
    Print("client and server registrations in place: " + std::to_string(registrations.size()));
    for (const InterfaceRegistration& registration : registrations) {
        Print(std::string("  ") + (registration.server ? "server " : "client ") + IdName(registration.iid));
    }
}

// The text goes out under the output lock but not through Print, so printed_ does not count it.
void Console::ShowUi() {
    std::ostringstream text;
    host_.Services().UiRegistry().Describe(text);
    std::lock_guard lock(ui_.OutputLock());
    out_ << text.str() << std::flush;
}

bool Console::ChooseMenuCommand(const std::string& text) {
    char* end = nullptr;
    // Base 0 takes decimal, 0x hex and a leading 0 as octal: "0x8001" is 32769, while "010" is 8.
    // Trailing characters, 0 and values above 0xFFFF are refused.
    const unsigned long id = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || id == 0 || id > 0xFFFF) {
        Print("menu: give the command id of a menu item or toolbar button (1 to 65535, decimal or 0x...; \"ui\" "
              "lists them)");
        return false;
    }
    const UINT command = static_cast<UINT>(id);
    const std::string named = "menu " + std::to_string(command) + ": ";
    const HWND window = host_.Services().UiRegistry().WindowForCommand(command);
    if (window == nullptr) {
        Print(named + "no registered menu or toolbar holds it (\"ui\" lists their ids)");
        return false;
    }
    // updated tells whether an update handler answered, which separates "disabled" from having no
    // handler at all.
    const platform::CommandState state = platform::QueryCommandState(window, command);
    if (!state.enabled) {
        // Neither an update handler nor a handler for the command: the
        // plug-in does nothing with it, and a host shows it grey.
        Print(named + (state.updated ? "disabled" : "disabled: the plug-in has no handler for it"));
        return false;
    }
    // What the command does shows itself (a sheet, a box, the help, a line
    // of the target); a command that shows nothing is said to have done
    // nothing, with the cause the console knows.
    const std::size_t shownBefore = ui_.Shown() + printed_;
    // SendMessageA returns only after the window has handled the command, so anything it shows has
    // been counted by the time the sum is read again.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    if (ui_.Shown() + printed_ != shownBefore) {
        return true;
    }
    Print(named + "the plug-in did nothing with it" +
          (session_.Connected() ? std::string() : " (not connected: its setup sheets open once \"connect\" has run)"));
    return false;
}

void Console::ShowLog() {
    // Calls are printed in the order the log holds them; an empty detail adds nothing after the
    // name.
    for (const CallRecord& call : host_.Log().Calls()) {
        Print("  " + call.what + (call.detail.empty() ? "" : " " + call.detail));
    }
}

}  // namespace simhost
