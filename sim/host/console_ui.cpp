/*
 * Acts as the platform's UI driver for the console: the constructor puts it in place of the
 * previous driver and the destructor puts that one back. Message boxes, dialogs, popup menus,
 * key-state questions, help, beeps and shell requests reach its On... methods, which print them to
 * the output stream. In interactive mode they ask for answers through Ask, which reads from the
 * line source set by SetLineSource or else from the input stream; otherwise they answer by
 * themselves, with the default button, a wizard's Next and Finish, or the way out when the same
 * box or dialog keeps coming back. A "quit" or "exit" typed at any of these prompts sets
 * quitAsked_, and a failed read sets inputEnded_; these decide the reason printed and let later
 * requests be answered without a prompt. The public handlers lock mutex_, and the helpers they
 * call run under that lock. Dialogs left open are remembered by window, so OnDialogEnded can
 * report them when the program closes them.
 */
#include "sim/host/console_ui.h"

#include "platform/common_controls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace simhost {

// A message box's button, by the word that answers it and its name.
struct BoxButton {
    // The id the platform expects back from the box when this button is chosen.
    int id;
    // Lower case, because AskForButton lowers the typed line before comparing it with this word.
    const char* word;
    // The button's label, used in the box's heading and in the "answered" notes.
    const char* name;
};

namespace {

// A dialog whose buttons are all disabled (a progress dialog): a person
// could only wait for the program to close it.
bool OnlyTheProgramCloses(const platform::DialogView& view) {
    // A property sheet never counts here. A dialog with no visible, enabled button does, including
    // one that has no buttons at all.
    return !view.sheet && std::none_of(view.controls.begin(), view.controls.end(), [](const platform::ControlView& c) {
        return c.kind == "button" && c.visible && c.enabled;
    });
}

constexpr BoxButton kOk{IDOK, "ok", "OK"};
constexpr BoxButton kCancel{IDCANCEL, "cancel", "Cancel"};
constexpr BoxButton kAbort{IDABORT, "abort", "Abort"};
constexpr BoxButton kRetry{IDRETRY, "retry", "Retry"};
constexpr BoxButton kIgnore{IDIGNORE, "ignore", "Ignore"};
constexpr BoxButton kYes{IDYES, "yes", "Yes"};
constexpr BoxButton kNo{IDNO, "no", "No"};

// The buttons of a box of this type; an unknown type shows OK alone.
std::vector<BoxButton> BoxButtons(UINT type) {
    // Only the button-type bits count; icon and default-button bits are masked off, so MB_YESNO |
    // MB_ICONQUESTION gives Yes and No.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
        return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
        return {kYes, kNo, kCancel};
    case MB_YESNO:
        return {kYes, kNo};
    case MB_RETRYCANCEL:
        return {kRetry, kCancel};
    default:
        return {kOk};
    }
}

// Falls back to the first button when the id is not in the list, so a default or way-out id still
// names some button. BoxButtons never returns an empty list, which front() requires.
const BoxButton& BoxButtonOf(const std::vector<BoxButton>& buttons, int id) {
    for (const BoxButton& button : buttons) {
        if (button.id == id) {
            return button;
        }
    }
    return buttons.front();
}

// A box's text on one line: its line breaks as spaces.
std::string OneLine(const std::string& text) {
    // A "\r\n" pair becomes one space, because the '\r' is dropped and the '\n' is replaced:
    // "a\r\nb" gives "a b".
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Any key other than these four is named by its code in hex: 0x41 gives "key 0x41".
std::string KeyName(int virtualKey) {
    switch (virtualKey) {
    case VK_F1:
        return "F1";
    case VK_SHIFT:
        return "Shift";
    case VK_CONTROL:
        return "Ctrl";
    case VK_MENU:
        return "Alt";
    default: {
        char name[16];
        std::snprintf(name, sizeof(name), "key 0x%02X", virtualKey);
        return name;
    }
    }
}

void ShowMenu(std::ostream& out, const std::vector<platform::MenuItemView>& items, int depth) {
    for (const platform::MenuItemView& item : items) {
        // The indent is two spaces plus two for each level, so top-level items start at column 2
        // and their submenu items at column 4.
        out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ');
        if (item.separator) {
            out << "----\n";
            continue;
        }
        out << item.text;
        // Only leaf items show their id in brackets; that is the number OnPopupMenu accepts as a
        // choice.
        if (item.items.empty()) {
            out << "  [" << item.id << "]";
        }
        out << (item.grayed ? " (grayed)" : "") << (item.checked ? " (checked)" : "") << "\n";
        ShowMenu(out, item.items, depth + 1);
    }
}

// Whether a menu holds an item (not a submenu or separator) of that command
// id, and whether it is grey: marked so, or under a grey popup, which does
// not open.
struct FoundItem {
    bool found = false;
    bool grayed = false;
};

// Searches depth first and returns the first match. The grey flag of each enclosing popup is
// carried down, so an enabled item under a grey popup is reported as grey. A popup entry's own id
// never matches.
FoundItem FindItem(const std::vector<platform::MenuItemView>& items, unsigned long id, bool inGrayPopup = false) {
    for (const platform::MenuItemView& item : items) {
        if (!item.items.empty()) {
            if (const FoundItem found = FindItem(item.items, id, inGrayPopup || item.grayed); found.found) {
                return found;
            }
        } else if (!item.separator && item.id == id) {
            return {true, inGrayPopup || item.grayed};
        }
    }
    return {};
}

// A button as the dialog's commands name it: ok, cancel, next, back,
// finish, apply, or a click on its id.
std::string ButtonAnswer(const platform::ControlView& button) {
    // Standard dialog and wizard ids map to the words Command accepts; any other button maps to
    // "click" with its id.
    switch (button.id) {
    case IDOK:
        return "ok";
    case IDCANCEL:
        return "cancel";
    case ID_WIZNEXT:
        return "next";
    case ID_WIZBACK:
        return "back";
    case ID_WIZFINISH:
        return "finish";
    case ID_APPLY_NOW:
        return "apply";
    default: {
        std::string text;
        // The '&' marking a mnemonic is removed: "&Browse" gives "Browse".
        std::copy_if(button.text.begin(), button.text.end(), std::back_inserter(text), [](char c) { return c != '&'; });
        return "click " + std::to_string(button.id) + " (\"" + text + "\")";
    }
    }
}

// The page (from 1) the words of "page <n>" name; what is wrong with them
// instead, and the pages there are, when they name none.
std::string PageNumber(platform::UiDialog& dialog, std::istream& words, int& page) {
    // Returns an empty string when the words name a valid page, and sets page only in that case.
    if (!dialog.IsSheet()) {
        return "not a property sheet";
    }
    const int pages = dialog.PageCount();
    const std::string usage = ": page <n>, n from 1 to " + std::to_string(pages);
    std::vector<std::string> given;
    // All remaining words are read, so that extra words can be reported as an error.
    for (std::string word; words >> word;) {
        given.push_back(word);
    }
    if (given.size() != 1) {
        return (given.empty() ? "no page number" : "one page number only") + usage;
    }
    const std::string& word = given.front();
    // Allowing at most four digits keeps std::stoi inside int range, so it cannot throw. The digit
    // test also rejects signs, so "-1" and "12345" are both "not a page number".
    constexpr std::size_t kMostDigits = 4;
    if (word.size() > kMostDigits ||
        !std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return "\"" + word + "\" is not a page number" + usage;
    }
    page = std::stoi(word);
    // Pages count from 1 here, and Command passes page - 1 to SelectPage: "page 2" on a three-page
    // sheet calls SelectPage(1).
    return page >= 1 && page <= pages ? std::string() : "the sheet has no page " + std::to_string(page) + usage;
}

const char* const kDialogHelp =
    "  set <id> <text>     type a field's whole text     click <id>        press a button\n"
    "  type <id> <text>    type at the caret             check <id>        check a box (uncheck <id>)\n"
    "  select <id> <item>  choose an item by its text    pick <id>         pick a radio button\n"
    "  index <id> <n>      choose an item by its index   page <n>          turn to a sheet's page\n"
    "  ok, cancel, close, next, back, finish, apply      help <id>         F1 on a control\n"
    "  show                the dialog again              wait              leave it to the program\n"
    "  (an empty line presses the default button)\n";

}  // namespace

// previous_ is read before this driver is installed, and the destructor restores it, so drivers
// must be destroyed in the reverse order of their construction.
ConsoleUiDriver::ConsoleUiDriver(std::istream& in, std::ostream& out, bool interactive)
    : in_(in), out_(out), interactive_(interactive), previous_(platform::GetUiDriver()) {
    platform::SetUiDriver(this);
}

ConsoleUiDriver::~ConsoleUiDriver() {
    platform::SetUiDriver(previous_);
}

void ConsoleUiDriver::SetLineSource(LineSource source, bool echo) {
    // Taken under mutex_, so the source and the echo setting do not change while a handler is
    // asking through them.
    std::lock_guard lock(mutex_);
    lineSource_ = std::move(source);
    echoAnswers_ = echo;
}

// Ask takes no lock: its callers already hold mutex_. The line source receives a callback that
// prints the prompt, so the source decides when to print it, and it returns false when no line
// comes.
bool ConsoleUiDriver::Ask(const std::string& prompt, std::string& answer) {
    const auto asked = [&] { out_ << prompt << std::flush; };
    bool answered = false;
    if (lineSource_) {
        answered = lineSource_(asked, answer);
    } else {
        asked();
        answered = static_cast<bool>(std::getline(in_, answer));
    }
    // A failed read marks the input as ended and closes the open prompt line with a newline.
    if (!answered) {
        inputEnded_ = true;
        out_ << "\n";
    } else if (lineSource_ && echoAnswers_) {
        out_ << answer << "\n";  // the line typed for the prompt, echoed beside it
    }
    return answered;
}

int ConsoleUiDriver::OnMessageBox(const platform::MessageBoxRequest& request) {
    std::lock_guard lock(mutex_);
    // shown_ is incremented for every UI request handled.
    ++shown_;
    const std::vector<BoxButton> buttons = BoxButtons(request.type);
    // An OK-only box, which includes any box of unknown type, returns at once, even in interactive
    // mode.
    if (buttons.size() == 1) {
        // Nothing to choose: shown, and nobody is asked.
        out_ << "[message box \"" << request.caption << "\"] " << OneLine(request.text) << "\n";
        return buttons.front().id;
    }
    std::string names;
    for (const BoxButton& button : buttons) {
        names += (names.empty() ? "" : "/") + std::string(button.name);
    }
    out_ << "[message box \"" << request.caption << "\" (" << names << ")]\n" << request.text << "\n";
    if (interactive_) {
        const int wayOut = platform::WayOutOfMessageBox(request.type);
        // An empty optional means quit or end of input; the box then gets its way-out answer, and
        // the note says the session ends.
        if (const std::optional<int> chosen =
                AskForButton(buttons, platform::DefaultMessageBoxAnswer(request.type), wayOut)) {
            return *chosen;
        }
        // Nobody answers any more: the least harmful answer.
        out_ << "[" << LeavingReason() << ": answered " << BoxButtonOf(buttons, wayOut).name
             << "; the session ends]\n";
        return wayOut;
    }
    // Without a person to answer, unchangedBoxes_ decides when the same request has repeated too
    // often; the way-out answer is then given instead of the default, so a box reshown after each
    // default answer stops coming back.
    if (unchangedBoxes_.TooOften(request)) {
        const int wayOut = platform::WayOutOfMessageBox(request.type);
        out_ << "[the same box came back " << platform::kUnchangedBoxLimit << " times in a row: answered "
             << BoxButtonOf(buttons, wayOut).name << "]\n";
        return wayOut;
    }
    out_ << "[answered with the default button]\n";
    return platform::DefaultMessageBoxAnswer(request.type);
}

// Returns no answer, without prompting, when Unattended. An empty line gives byDefault, "quit" or
// "exit" gives no answer, and any other word is compared case-insensitively: for Yes/No/Cancel,
// "YES" gives IDYES. An unknown word prompts again until input ends.
std::optional<int> ConsoleUiDriver::AskForButton(const std::vector<BoxButton>& buttons, int byDefault, int wayOut) {
    if (Unattended()) {
        return std::nullopt;
    }
    std::string words;
    for (const BoxButton& button : buttons) {
        words += (words.empty() ? "" : ", ") + std::string(button.word);
    }
    const std::string prompt = "answer (" + words + "; empty for " + BoxButtonOf(buttons, byDefault).word +
                               "; quit for " + BoxButtonOf(buttons, wayOut).word + " and the end of the session): ";
    std::string line;
    while (Ask(prompt, line)) {
        if (line.empty()) {
            return byDefault;
        }
        if (TakeQuit(line)) {
            return std::nullopt;
        }
        const std::string word = Lowered(line);
        for (const BoxButton& button : buttons) {
            if (word == button.word) {
                return button.id;
            }
        }
        out_ << "[\"" << line << "\" is no answer to this box]\n";
    }
    return std::nullopt;
}

void ConsoleUiDriver::Show(const platform::DialogView& view) {
    out_ << "[" << (view.sheet ? "property sheet" : "dialog") << " \"" << view.caption << "\"";
    if (view.sheet) {
        // activePage counts from zero and is printed plus one. The page's name is added only when
        // the index is within pages.
        out_ << ", page " << view.activePage + 1 << " of " << view.pages.size();
        if (view.activePage >= 0 && view.activePage < static_cast<int>(view.pages.size())) {
            out_ << " \"" << view.pages[static_cast<std::size_t>(view.activePage)] << "\"";
        }
    }
    out_ << " (template " << view.templateId << ")]\n";
    for (const platform::ControlView& control : view.controls) {
        if (!control.visible) {
            continue;
        }
        out_ << "  " << control.id << " " << control.kind;
        if (!control.text.empty()) {
            out_ << " \"" << control.text << "\"";
        }
        if (control.kind == "check box" || control.kind == "radio button") {
            out_ << (control.check == BST_CHECKED ? " [x]" : " [ ]");
        }
        if (!control.items.empty()) {
            // Each item quoted (an item may hold a comma) after its index,
            // as "index" takes it; the chosen ones marked.
            out_ << " items:";
            for (std::size_t i = 0; i < control.items.size(); ++i) {
                // A list-style control marks its single selection as well as each of its multiple
                // selections with "*".
                const bool chosen = static_cast<int>(i) == control.selection ||
                                    std::find(control.selections.begin(), control.selections.end(),
                                              static_cast<int>(i)) != control.selections.end();
                out_ << (i == 0 ? " " : ", ") << i << " " << (chosen ? "*" : "") << "\"" << control.items[i] << "\"";
            }
        }
        out_ << (control.enabled ? "" : " (disabled)") << "\n";
    }
}

// Presses Next while it is visible and enabled, at most PageCount() + 1 times. It stops early when
// the page does not turn, for example when a page refuses to move on. A three-page wizard that
// starts on page 1 gets Next twice and then Finish.
void ConsoleUiDriver::PressDefault(platform::UiDialog& dialog) {
    // Through a wizard page by page: each Next must turn the page.
    for (int steps = 0; dialog.IsOpen() && dialog.IsVisible(ID_WIZNEXT) && dialog.IsEnabled(ID_WIZNEXT) &&
                        steps <= dialog.PageCount();
         ++steps) {
        const int page = dialog.ActivePage();
        out_ << "[pressed Next]\n";
        dialog.Next();
        if (dialog.ActivePage() == page) {
            break;
        }
    }
    if (dialog.IsOpen() && dialog.IsVisible(ID_WIZFINISH) && dialog.IsEnabled(ID_WIZFINISH)) {
        out_ << "[pressed Finish]\n";
        dialog.Finish();
    } else if (dialog.IsOpen()) {
        out_ << "[pressed the default button]\n";
        // Sheets are closed with OK and plain dialogs with Enter.
        dialog.IsSheet() ? dialog.PressOk() : dialog.PressEnter();
    }
    // Reached when neither Finish nor the default button closed the dialog; Cancel is tried next.
    if (dialog.IsOpen()) {
        out_ << "[pressed Cancel]\n";
        dialog.PressCancel();
    }
    if (dialog.IsOpen()) {
        out_ << "[left open for the program to close]\n";
    }
}

// Returns false only for "wait", which leaves the dialog to the program. Every other line, even
// one that is not a command, returns true so that the console keeps asking.
bool ConsoleUiDriver::Command(platform::UiDialog& dialog, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    // "help" alone lists the commands, while "help <id>" is treated further down as F1 on that
    // control.
    if (verb == "?" || (verb == "help" && (words >> std::ws).eof())) {
        out_ << kDialogHelp;
        return true;
    }
    int id = 0;
    std::string rest;
    // "set 1001 hello world" gives id 1001 and rest "hello world". When the id is missing or not a
    // number, id becomes 0 and the failed stream leaves rest empty.
    const auto readIdAndRest = [&words, &id, &rest] {
        words >> id;
        std::getline(words >> std::ws, rest);
    };
    bool done = true;
    if (verb == "set" || verb == "type" || verb == "select") {
        readIdAndRest();
        done = verb == "set" ? dialog.SetText(id, rest) : verb == "type" ? dialog.Type(id, rest) : dialog.Select(id, rest);
    } else if (verb == "index") {
        int index = 0;
        words >> id >> index;
        done = dialog.SelectIndex(id, index);
    } else if (verb == "check" || verb == "uncheck" || verb == "pick" || verb == "click" || verb == "help") {
        words >> id;
        done = verb == "check"     ? dialog.Check(id, true)
               : verb == "uncheck" ? dialog.Check(id, false)
               : verb == "pick"    ? dialog.Pick(id)
               : verb == "click"   ? dialog.Click(id)
                                   : dialog.Help(id);
    } else if (verb == "page") {
        int page = 0;
        if (const std::string wrong = PageNumber(dialog, words, page); !wrong.empty()) {
            out_ << "cannot: " << wrong << "\n";
            return true;
        }
        done = dialog.SelectPage(page - 1);
    } else if (verb == "ok") {
        done = dialog.PressOk();
    } else if (verb == "cancel" || verb == "close") {
        // The name is taken before the press, while the dialog is still open.
        const std::string what = Named(dialog);
        done = verb == "cancel" ? dialog.PressCancel() : dialog.Close();
        // Recorded in cancelled_ only when the press actually closed the dialog.
        if (done && !dialog.IsOpen()) {
            cancelled_.push_back(what);
        }
    } else if (verb == "next") {
        done = dialog.Next();
    } else if (verb == "back") {
        done = dialog.Back();
    } else if (verb == "finish") {
        done = dialog.Finish();
    } else if (verb == "apply") {
        done = dialog.Apply();
    } else if (verb == "show") {
        Show(dialog.View());
    } else if (verb == "wait") {
        return false;
    } else {
        // Said once, without the dialog again: the line went nowhere else.
        out_ << "[the dialog took \"" << line << "\": no dialog command (\"?\" lists them)]\n";
        return true;
    }
    // After a successful command the dialog is shown again, unless it closed or the command itself
    // was "show".
    if (!done) {
        out_ << "cannot: " << dialog.Failure() << "\n";
    } else if (dialog.IsOpen() && verb != "show") {
        Show(dialog.View());
    }
    return true;
}

void ConsoleUiDriver::OnDialog(platform::UiDialog& dialog) {
    std::lock_guard lock(mutex_);
    ++shown_;
    // The filler runs once, on the next dialog only, before the dialog is shown. It is moved out
    // and cleared so that later dialogs do not run it.
    if (fillNext_) {
        const auto fill = std::move(fillNext_);
        fillNext_ = nullptr;
        fill(dialog);
    }
    const platform::DialogView view = dialog.View();
    Show(view);
    // Exactly one way of answering is taken: leave it to the program, ask at the console, cancel a
    // repeat, or press the default.
    if (OnlyTheProgramCloses(view)) {
        out_ << "[left open for the program to close]\n";
    } else if (interactive_) {
        AnswerAtConsole(dialog, view);
    } else if (CameBackTooOften(view)) {
        out_ << "[the same dialog came back " << platform::kUnchangedBoxLimit << " times in a row: cancelled]\n";
        Cancel(dialog);
    } else {
        PressDefault(dialog);
    }
    // leftOpen_ remembers the windows of dialogs still open, so that OnDialogEnded reports them
    // when they close.
    if (dialog.IsOpen()) {
        leftOpen_.insert(dialog.Window());
    }
}

void ConsoleUiDriver::AnswerAtConsole(platform::UiDialog& dialog, const platform::DialogView& view) {
    // Once nobody can answer, the dialog is cancelled without a prompt.
    if (Unattended()) {
        Leave(dialog);
        return;
    }
    ShowAnswers(view);
    std::string line;
    // Each line is one command until the dialog closes. An empty line presses the default, quit or
    // end of input cancels it, and "wait" leaves it to the program.
    while (dialog.IsOpen()) {
        if (!Ask("dialog (\"?\" for the commands)> ", line) || TakeQuit(line)) {
            Leave(dialog);
            return;
        }
        if (line.empty()) {
            PressDefault(dialog);
            return;
        }
        if (!Command(dialog, line)) {
            out_ << "[left open for the program to close]\n";
            return;
        }
    }
}

bool ConsoleUiDriver::CameBackTooOften(const platform::DialogView& view) {
    // A different caption or template restarts the count for the new dialog.
    if (view.caption != lastDialog_.caption || view.templateId != lastDialog_.templateId) {
        lastDialog_ = {view.caption, view.templateId, 0};
    }
    // On the kUnchangedBoxLimit-th showing in a row this returns true and resets the count, so the
    // next showing starts a new run.
    if (++lastDialog_.count < platform::kUnchangedBoxLimit) {
        return false;
    }
    lastDialog_.count = 0;
    return true;
}

void ConsoleUiDriver::ShowAnswers(const platform::DialogView& view) {
    std::string buttons;
    for (const platform::ControlView& control : view.controls) {
        if (control.kind == "button" && control.visible && control.enabled) {
            buttons += (buttons.empty() ? "" : ", ") + ButtonAnswer(control);
        }
    }
    out_ << "[the next lines answer this " << (view.sheet ? "sheet" : "dialog") << " until it closes: "
         << (buttons.empty() ? "" : "its buttons " + buttons + "; ") << "an empty line presses the default button, "
         << "\"?\" lists the commands, \"quit\" cancels it and ends the session]\n";
}

void ConsoleUiDriver::Leave(platform::UiDialog& dialog) {
    out_ << "[" << LeavingReason() << ": the " << (dialog.IsSheet() ? "sheet" : "dialog")
         << " is cancelled; the session ends]\n";
    Cancel(dialog);
}

void ConsoleUiDriver::Cancel(platform::UiDialog& dialog) {
    // The name is taken first, while the dialog is still open.
    const std::string what = Named(dialog);
    // Whichever did not work, the dialog is still open to say so.
    static_cast<void>(dialog.PressCancel());
    // Only a close caused by Cancel is recorded in cancelled_; Close and the default button come
    // next, each tried only if the dialog is still open.
    if (!dialog.IsOpen()) {
        cancelled_.push_back(what);
    }
    if (dialog.IsOpen()) {
        static_cast<void>(dialog.Close());
    }
    if (dialog.IsOpen()) {
        // Left open, nobody would ever close it.
        out_ << "[it closes only through its default button: pressed it]\n";
        static_cast<void>(dialog.IsSheet() ? dialog.PressOk() : dialog.PressEnter());
    }
    if (dialog.IsOpen()) {
        out_ << "[left open for the program to close]\n";
    }
}

std::string ConsoleUiDriver::Named(platform::UiDialog& dialog) {
    // This text is the entry that Cancelled() later lists.
    return "the \"" + dialog.View().caption + "\" " + (dialog.IsSheet() ? "sheet" : "dialog");
}

std::vector<std::string> ConsoleUiDriver::Cancelled() {
    // Returns a copy taken under the lock.
    std::lock_guard lock(mutex_);
    return cancelled_;
}

const char* ConsoleUiDriver::LeavingReason() const {
    return quitAsked_ ? "quit" : "end of input";
}

bool ConsoleUiDriver::TakeQuit(const std::string& line) {
    // Only the exact lower-case words count. The quitAsked_ flag is what makes LeavingReason say
    // "quit" rather than "end of input".
    if (line != "quit" && line != "exit") {
        return false;
    }
    quitAsked_ = true;
    return true;
}

ConsoleUiDriver::KeyScope::KeyScope(ConsoleUiDriver& driver, int virtualKey, std::optional<bool> held,
                                    std::string purpose)
    : driver_(driver), virtualKey_(virtualKey) {
    // A scope registers its key's answer or purpose for as long as the scope lives; the destructor
    // erases the entry for that key.
    std::lock_guard lock(driver_.mutex_);
    driver_.keys_[virtualKey_] = {held, std::move(purpose)};
}

ConsoleUiDriver::KeyScope::~KeyScope() {
    std::lock_guard lock(driver_.mutex_);
    driver_.keys_.erase(virtualKey_);
}

void ConsoleUiDriver::FillNextDialog(std::function<void(platform::UiDialog&)> fill) {
    std::lock_guard lock(mutex_);
    fillNext_ = std::move(fill);
}

void ConsoleUiDriver::OnDialogEnded(platform::UiDialog& dialog) {
    std::lock_guard lock(mutex_);
    // Dialogs that were answered and closed inside OnDialog are not in leftOpen_, so they are
    // ignored here.
    if (leftOpen_.erase(dialog.Window()) == 0) {
        return;
    }
    const platform::DialogView view = dialog.View();
    out_ << "[dialog \"" << view.caption << "\" closed]\n";
    for (const platform::ControlView& control : view.controls) {
        // Only multi-line edit controls are printed, one line at a time, with any trailing '\r'
        // removed.
        if (control.kind != "edit" || (control.style & ES_MULTILINE) == 0) {
            continue;
        }
        std::istringstream lines(control.text);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            out_ << "  " << line << "\n";
        }
    }
}

UINT ConsoleUiDriver::OnPopupMenu(const platform::MenuRequest& menu) {
    std::lock_guard lock(mutex_);
    ++shown_;
    out_ << "[popup menu]\n";
    ShowMenu(out_, menu.items, 0);
    if (Unattended()) {
        out_ << "[dismissed]\n";
        return 0;
    }
    std::string line;
    // An empty line, or the end of input, dismisses the menu, and 0 is returned.
    while (Ask("choose (the item's number; empty to dismiss): ", line) && !line.empty()) {
        if (TakeQuit(line)) {
            out_ << "[quit: the menu is dismissed; the session ends]\n";
            return 0;
        }
        char* end = nullptr;
        const unsigned long item = std::strtoul(line.c_str(), &end, 10);
        // The whole line must be a decimal number: "12x" is rejected. A grey item is rejected as
        // well, and the menu is asked again.
        const FoundItem chosen = end != line.c_str() && *end == '\0' ? FindItem(menu.items, item) : FoundItem{};
        if (chosen.found && !chosen.grayed) {
            return static_cast<UINT>(item);
        }
        out_ << "[\"" << line << "\" is " << (chosen.found ? "grayed" : "no item of this menu")
             << ": an item's number in brackets, or empty to dismiss]\n";
    }
    return 0;
}

bool ConsoleUiDriver::IsKeyDown(int virtualKey) {
    std::lock_guard lock(mutex_);
    const auto known = keys_.find(virtualKey);
    // A KeyScope with a held value answers without asking; a scope without one only supplies the
    // purpose for the question.
    if (known != keys_.end() && known->second.held) {
        return *known->second.held;
    }
    if (Unattended()) {
        return false;
    }
    const std::optional<bool> held =
        AskWhetherHeld(virtualKey, known != keys_.end() ? known->second.purpose : std::string());
    // When there is no answer, the key is taken as not held and the session-end note is printed.
    if (!held) {
        out_ << "[" << LeavingReason() << ": " << KeyName(virtualKey) << " taken as not held; the session ends]\n";
    }
    return held.value_or(false);
}

std::optional<bool> ConsoleUiDriver::AskKey(int virtualKey, const std::string& purpose) {
    std::lock_guard lock(mutex_);
    // Unlike IsKeyDown, this answers false at once when not interactive, and gives no answer after
    // quit or end of input.
    if (!interactive_) {
        return false;
    }
    if (quitAsked_ || inputEnded_) {
        return std::nullopt;
    }
    return AskWhetherHeld(virtualKey, purpose);
}

std::optional<bool> ConsoleUiDriver::AskWhetherHeld(int virtualKey, const std::string& purpose) {
    if (!purpose.empty()) {
        out_ << "[" << purpose << "]\n";
    }
    const std::string key = KeyName(virtualKey);
    std::string line;
    // "y" and "yes" mean held; an empty line, "n" and "no" mean not held; letter case does not
    // matter. Any other answer asks again.
    while (Ask("is " + key + " held? (y/N): ", line)) {
        if (TakeQuit(line)) {
            return std::nullopt;
        }
        const std::string word = Lowered(line);
        if (word == "y" || word == "yes") {
            return true;
        }
        if (word.empty() || word == "n" || word == "no") {
            return false;
        }
        out_ << "[\"" << line << "\" is no answer: y or n]\n";
    }
    return std::nullopt;
}

void ConsoleUiDriver::OnHelp(const platform::HelpRequest& request) {
    std::lock_guard lock(mutex_);
    ++shown_;
    switch (request.kind) {
    case platform::HelpKind::WinHelp:
        // std::dec after the context number returns the stream to decimal, so later numbers are
        // not printed in hex.
        out_ << "[help: \"" << request.file << "\", command " << request.command << ", context 0x" << std::hex
             << request.data << std::dec << "]\n";
        break;
    case platform::HelpKind::HtmlHelp:
        out_ << "[HTML help: \"" << request.file << "\", command " << request.command << "]\n";
        break;
    case platform::HelpKind::ContextHelpMode:
        out_ << "[context help: click a control for its help]\n";
        break;
    }
}

void ConsoleUiDriver::OnBeep(UINT) {
    std::lock_guard lock(mutex_);
    ++shown_;
    out_ << "[beep]\n";
}

void ConsoleUiDriver::OnShellExecute(const platform::ShellRequest& request) {
    std::lock_guard lock(mutex_);
    ++shown_;
    // An empty verb is shown as "open".
    out_ << "[shell: " << (request.verb.empty() ? "open" : request.verb) << " \"" << request.file << "\"";
    if (!request.parameters.empty()) {
        out_ << " " << request.parameters;
    }
    out_ << "]\n";
}

}  // namespace simhost
