// A new user's longer session at the host's console, on the real road (the
// plug-in module and the simulated emulator from the seed session, on the
// virtual clock), typed ahead as a here-document does: the channel menu's
// choices reach their window, memory accesses are judged by their result,
// stops without a named cause, the messages a person can act on, and the
// smaller rules of the console's lines. What each changed is judged in the
// simulated emulator where the chip holds it.
//
// The demo: C000 JSR.A C010; C004 NOP; C005 NOP; C006 JMP.B C000;
// C010 NOP; C011 NOP; C012 RTS.
#include "tests/road/console_output.h"
#include "tests/road/road_session.h"

#include "sim/host/console.h"

#include "tests/emulator/sim_emulator.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using emutest::Bytes;
using roadtest::Answers;
using roadtest::Count;
using roadtest::LineCount;
using roadtest::RunTyped;
using roadtest::Shows;

class ConsoleUserRoad : public roadtest::ConsoleRoadSession {
protected:
    // The lines typed ahead, then the end of input: the console's output.
    std::string Typed(const std::vector<std::string>& typed) {
        simhost::Console console(host_, in_, out_, true);
        return RunTyped(console, out_, typed);
    }
};

// The channel menu is tracked without asking for its choice back: the
// choice comes to the channel-menu window as a posted command, which the
// console, as the host's message loop, dispatches. Add, Remove and Edit each
// do what they say, a line that is no item asks again, and before the break
// list was read the console says why every item is grey.
TEST_F(ConsoleUserRoad, AChoiceInTheChannelMenuReachesItsWindow) {
    const std::vector<std::string> typed = {
        "connect noctrl", "load", "reset",
        "click Vk3Demo.c:5 menu", "",         // every item grey: said, then dismissed
        "conditions",
        "click Vk3Demo.c:5 menu", "?", "99999", "32840", "32820",  // no item, none, grayed, then Add
        "marks", "conditions",
        "go",
        "click Vk3Demo.c:5 menu", "32815",  // Remove
        "marks",
        "click Vk3Demo.c:5 menu", "32820",  // Add again, then its Edit opens the sheet
        "click Vk3Demo.c:5 menu", "32840", "cancel",
        "quit"};
    const std::string said = Typed(typed);
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), 13u) << said;

    EXPECT_TRUE(Shows(answers[3], "[the channel menu's items stay grey until the host's break list has been read "
                                  "once: \"conditions\" reads it]\n"))
        << answers[3];
    EXPECT_EQ(Count(said, "stay grey until"), 1u) << "said only before the list was read\n" << said;

    const std::string& added = answers[5];
    EXPECT_TRUE(Shows(added, "choose (the item's number; empty to dismiss): ?\n[\"?\" is no item of this menu"))
        << added;
    EXPECT_TRUE(Shows(added, "[\"99999\" is no item of this menu")) << added;
    EXPECT_TRUE(Shows(added, "[\"32840\" is grayed")) << added;
    EXPECT_TRUE(Shows(added, "breakcondition_set channel 1 address 0xC010 pcbefore")) << added;
    EXPECT_TRUE(Shows(added, "  C010 C:\\Vk3Demo\\Vk3Demo.c:5 enabled\n")) << added;
    EXPECT_TRUE(Shows(answers[6], "  C010 C:\\Vk3Demo\\Vk3Demo.c:5 enabled\n")) << answers[6];
    EXPECT_TRUE(Shows(answers[7], "Break condition\ton\tC010")) << answers[7];
    // The chip's own break channel stops the program at the line.
    EXPECT_TRUE(Shows(answers[8], "stopped: BREAK CONDITION 1\n")) << answers[8];
    EXPECT_EQ(Status().pc, 0xC010u);

    EXPECT_TRUE(Shows(answers[9], "breakcondition_clear channel 1")) << answers[9];
    EXPECT_TRUE(Shows(answers[10], "  (no marks)\n")) << answers[10];
    EXPECT_TRUE(Shows(answers[12], "[property sheet \"Break condition 1\"")) << answers[12];
    EXPECT_TRUE(host_.Services().Registrations().empty());
}

// A data-flash write reports its progress: shown as it is, and the write is
// done, as the chip holds. An address the target refuses gets one line with
// what the target said of it, and the chip keeps its byte.
TEST_F(ConsoleUserRoad, AMemoryWriteIsJudgedByItsResultAndARefusalSaysItsCauseOnOneLine) {
    const Bytes before = ReadTarget(0x300, 1);
    const std::vector<std::string> typed = {"connect noctrl", "write 2400 5A", "mem 2400 1", "write 300 1", "quit"};
    const std::string said = Typed(typed);
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), 4u) << said;
    EXPECT_TRUE(Shows(answers[1], "[target]  Flash memory writing ... \n")) << answers[1];
    EXPECT_TRUE(Shows(answers[1], "write: 1 byte at 002400\n")) << answers[1];
    EXPECT_FALSE(Shows(answers[1], "error")) << answers[1];
    EXPECT_EQ(ReadTarget(0x2400, 1), Bytes{0x5A});
    EXPECT_TRUE(Shows(answers[2], "002400  5A")) << answers[2];
    EXPECT_EQ(answers[3],
              "write: Memory area error. It is outside the effective address range. Memory write error from "
              "00000300h to 00000300h. *** 18:Invalid address\n");
    EXPECT_EQ(ReadTarget(0x300, 1), before);
}

// A data-flash write's progress comes from the flash write-back's own
// threads, which the write waits for: it stands before the write's line, as
// it came. When the write-back fails on its way (the emulator refuses its
// flash step, or the link is lost there), what the write reported on its own
// thread is its cause, on one line after that progress, which is no part of
// the cause; the chip keeps its byte. A code-flash write goes to the
// plug-in's mirror of the flash and reports nothing.
TEST_F(ConsoleUserRoad, ADataFlashWritesProgressStandsBeforeItsResultAndIsNoPartOfAFailuresCause) {
    constexpr DWORD kFlashStepRequest = 0x13;
    simhost::Console console(host_, in_, out_, true);
    ASSERT_TRUE(console.StartSession()) << out_.str();
    const auto said = [&](const std::string& line) {
        out_.str({});
        static_cast<void>(console.Run(line));
        return out_.str();
    };
    ASSERT_TRUE(Shows(said("connect noctrl"), "connect: connected\n"));
    const std::string progress = "[target]  Flash memory writing ... \n";
    EXPECT_EQ(said("write C000 11"), "write: 1 byte at 00C000\n");
    EXPECT_EQ(said("write 2400 5A"), progress + "[target]  Flash memory write end \nwrite: 1 byte at 002400\n");
    ASSERT_EQ(control_->injectFaultAtRequest(kFlashStepRequest, Q3V_SIM_FAULT_NAK, 0, 1), Q3V_SIM_OK);
    EXPECT_EQ(said("write 2400 A5"), progress + "write: Memory write error from 00002400h to 00002400h.\n");
    ASSERT_EQ(control_->injectFaultAtRequest(kFlashStepRequest, Q3V_SIM_FAULT_LINK_LOST, 1, 1), Q3V_SIM_OK);
    EXPECT_EQ(said("write 2400 A5"), progress + "write: Communication timeout error\n");
    EXPECT_EQ(ReadTarget(0x2400, 1), Bytes{0x5A});
    ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_LINK_LOST, 0, 1), Q3V_SIM_OK);
    console.EndSession();
}

// A step over a plain instruction stops at the byte the suspend put after it,
// and the last step of a step out at the return's target: the target names
// no cause for either. The console then says where the program stopped, and
// shows no empty report. Both say that they wait, and how to end the wait.
TEST_F(ConsoleUserRoad, AStopWithoutANamedCauseIsSaidWithItsPc) {
    const std::vector<std::string> typed = {"connect noctrl", "load", "reset", "break C010", "go",
                                            "break remove 1", "step", "step over", "step out", "quit"};
    const std::string said = Typed(typed);
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), 9u) << said;
    EXPECT_TRUE(Shows(answers[6], "stopped: STEP NORMAL END\n")) << answers[6];
    EXPECT_EQ(answers[7].rfind("step over: waiting at most 10 s for the stop (Ctrl-C halts the program)\n"
                               "stopped at 00C012\n",
                               0),
              0u)
        << answers[7];
    EXPECT_EQ(answers[8].rfind("step out: waiting at most 10 s for the stop (Ctrl-C halts the program)\n"
                               "stopped at 00C004\n",
                               0),
              0u)
        << answers[8];
    EXPECT_EQ(Status().pc, 0xC004u);
    EXPECT_FALSE(Shows(said, "[target] \n")) << said;
    EXPECT_FALSE(Shows(said, "no cause given")) << said;
}

// Causes the console knows better than a general failure: a breakpoint set
// or removed while the program runs, the breakpoint past the target's table,
// a sheet the person cancelled at the connect.
TEST_F(ConsoleUserRoad, ARefusalWhoseCauseIsKnownSaysIt) {
    // The sheet cancelled, the session holds no choice of device: the next
    // connect shows the sheet again, whose OK connects.
    std::vector<std::string> typed = {"connect ctrl", "cancel", "connect noctrl", "", "load", "reset", "go",
                                      "break C010", "break remove 1", "halt"};
    for (DWORD i = 0; i <= 255; ++i) {
        char line[24];
        std::snprintf(line, sizeof(line), "break %X", static_cast<unsigned>(0x400 + i));
        typed.push_back(line);
    }
    typed.push_back("quit");
    const std::string said = Typed(typed);
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), 9u + 256u) << said;
    EXPECT_TRUE(Shows(answers[0], "connect: the \"Emulator Setting\" sheet was cancelled: nothing connected\n"))
        << answers[0];
    EXPECT_TRUE(Shows(answers[1], "connect: connected")) << answers[1];
    EXPECT_TRUE(Shows(answers[4], "go: running")) << answers[4];
    EXPECT_EQ(answers[5], "break: the program is running (\"halt\" or \"wait\" first)\n");
    // No breakpoint stands while the program runs (none is taken then), but
    // the cause to act on is the run, as for a breakpoint set.
    EXPECT_EQ(answers[6], "break: the program is running (\"halt\" or \"wait\" first)\n");
    EXPECT_TRUE(Shows(answers[7], "stopped: BREAK KEY")) << answers[7];
    EXPECT_EQ(answers[8 + 254], "break: #255 at 0004FE\n");
    EXPECT_EQ(answers[8 + 255],
              "break: all 255 PC breakpoints are set, the most the target keeps (\"break remove <n>\" frees one)\n");
}

// The program stops by itself while the person is at the prompt (here at an
// instruction the chip cannot run, put into its loop meanwhile): the stop is
// reported, and the prompt shown again under it.
TEST_F(ConsoleUserRoad, AStopWhileThePersonIsAtThePromptShowsThePromptAgain) {
    roadtest::RunningConsole console(host_);
    console.Type({"connect noctrl", "load", "reset", "go"});
    const std::size_t running = console.output.Await("go: running");
    std::size_t again = std::string::npos;
    if (running != std::string::npos && console.output.Await("simhost> ", running) != std::string::npos) {
        PutTarget(0xC004, {0xFF});
        const std::size_t stopped = console.output.Await("stopped: ILLEGAL INSTRUCTION\n", running);
        if (stopped != std::string::npos) {
            again = console.output.Await("PC=", stopped);
            again = again == std::string::npos ? again : console.output.Await("\nsimhost> ", again);
        }
    }
    console.End();
    EXPECT_EQ(console.result, 0);
    EXPECT_NE(again, std::string::npos) << "no prompt after the stop\n" << console.output.Text();
}

// Names with blanks, help per command, and one rule for words too many.
TEST_F(ConsoleUserRoad, TheConsolesLinesFollowOneRule) {
    testing_support::TempFolder files;
    files.Write("a b.mot", "S104C000FF3C\r\n");  // one byte, one run
    const std::string quoted = "\"" + files.Windows("a b.mot") + "\"";
    std::string escaped;
    for (const char c : files.Windows("a b.mot")) {
        escaped += c == ' ' ? std::string("\\ ") : std::string(1, c);
    }
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"help", "the plug-in's commands (\"cmd <word> ...\") are listed once connected"},
        {"help connect", "connect [ctrl|noctrl]    starts the target session"},
        {"help bp", "help: no command \"bp\" (the plug-in's commands are known once connected)"},
        {"help go step", "usage: help [command]"},
        {"log extra", "usage: log"},
        {"regs extra", "usage: regs"},
        {"ui extra", "usage: ui"},
        {"quit now", "usage: quit"},
        {"load a b.mot", "usage: load [file] (a name with a blank in double quotes)"},
        {"load \"a b.mot", "the line leaves a double quote open"},
        {"connect noctrl", "connect: connected"},
        {"help bp", "the plug-in's command (\"cmd bp ...\"; name, alias, syntax):\n  breakpoint, bp\n"},
        {"load " + quoted, "load: " + files.Windows("a b.mot") + ", 1 byte in 1 run\n"},
        {"load " + escaped, "load: " + files.Windows("a b.mot") + ", 1 byte in 1 run\n"},
        {"click Vk3Demo.c:99", "click: no line 99 of Vk3Demo.c holds code (its lines: 5, 6, 12, 13, 14)\n"},
        {"click nofile.c:1", "click: no file \"nofile.c\" in the program's line table (Vk3Demo.c)\n"},
        {"marks", "  (no marks)\n"},
        {"reg 0R0 1234", "the target takes it at the next go or step; a reset sets the reset values"},
        {"reset", "0R0=0000"},
        {"write 400 7", "write: 1 byte at 000400\n"},
    };
    std::vector<std::string> typed;
    for (const auto& [line, answer] : lines) {
        typed.push_back(line);
    }
    typed.push_back("quit");
    const std::string said = Typed(typed);
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), lines.size()) << said;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(Shows(answers[i], lines[i].second)) << lines[i].first << ":\n" << answers[i];
    }
    EXPECT_EQ(ReadTarget(0xC000, 1), Bytes{0xFF}) << "the file with the blank was downloaded";
    EXPECT_EQ(ReadTarget(0x400, 1), Bytes{0x07});
    EXPECT_EQ(host_.Services().Registers().Value(0), 0u) << "the reset set 0R0's reset value";
    EXPECT_TRUE(Shows(said, "simhost: unloaded the plug-in module")) << "the session ran to its end\n" << said;
}

// A plug-in module that cannot be loaded ends the demo at its line.
TEST_F(ConsoleUserRoad, TheDemoEndsAtAPlugInThatCannotBeLoaded) {
    simhost::SimHost host("Z:\\nowhere\\foo.dll");
    std::ostringstream out;
    simhost::Console console(host, in_, out, false);
    EXPECT_EQ(console.RunScript(), 1);
    EXPECT_EQ(out.str(), "simhost: cannot load Z:\\nowhere\\foo.dll\n");
}

}  // namespace
