// What the host's console tells a new user who has the README at hand, on the
// real road (the plug-in module and the simulated emulator from the seed
// session), typed ahead as a here-document does: a grey popup's items are
// grey, a sheet's pages are named as the person counts them, a list's items
// read one by one, the messages say what to do, and a step over or out runs
// past the breakpoints on its way, as the README says.
//
// The demo: C000 JSR.A C010; C004 NOP; C005 NOP; C006 JMP.B C000;
// C010 NOP; C011 NOP; C012 RTS.
#include "tests/road/console_output.h"
#include "tests/road/road_session.h"

#include "sim/host/console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using roadtest::Answers;
using roadtest::Shows;

class ConsoleAnswersRoad : public roadtest::ConsoleRoadSession {
protected:
    // The lines typed ahead, then the end of input: the console's output.
    std::string Typed(const std::vector<std::string>& typed) {
        simhost::Console console(host_, in_, out_, true);
        return roadtest::RunTyped(console, out_, typed);
    }
};

// Before the host's break list has been read, the channel menu's popups are
// grey: a grey popup does not open, so the items under it are refused as
// grey, as the items marked grey are, and the menu asks again.
TEST_F(ConsoleAnswersRoad, AnItemUnderAGreyPopupIsRefusedAsGrey) {
    const std::string said =
        Typed({"connect noctrl", "load", "click C010 menu", "32820", "32841", "", "marks", "quit"});
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), 4u) << said;
    const std::string& menu = answers[2];
    EXPECT_TRUE(Shows(menu, "  &BC 1 (grayed)\n    &Add  [32820]\n")) << menu;
    const std::string again = "an item's number in brackets, or empty to dismiss]\n"
                              "choose (the item's number; empty to dismiss): ";
    EXPECT_TRUE(Shows(menu, "32820\n[\"32820\" is grayed: " + again + "32841\n[\"32841\" is grayed: " + again +
                                "\n"))
        << menu;
    EXPECT_FALSE(Shows(said, "breakcondition_set")) << said;
    EXPECT_EQ(answers[3], "  (no marks)\n");
}

// "page <n>" counts the pages from 1 as the sheet shows them, names the page
// asked for and how many there are, and takes one page number and nothing
// else.
TEST_F(ConsoleAnswersRoad, ASheetsPageCommandNamesThePageAskedForAndTakesOneNumber) {
    const std::string said =
        Typed({"connect ctrl", "page 4", "page x", "page", "page 1 2", "page 0", "page 2", "cancel", "quit"});
    const std::string pages = ": page <n>, n from 1 to 3\n";
    for (const auto& [line, answer] : std::vector<std::pair<std::string, std::string>>{
             {"page 4", "cannot: the sheet has no page 4" + pages},
             {"page x", "cannot: \"x\" is not a page number" + pages},
             {"page", "cannot: no page number" + pages},
             {"page 1 2", "cannot: one page number only" + pages},
             {"page 0", "cannot: the sheet has no page 0" + pages},
         }) {
        EXPECT_TRUE(Shows(said, "> " + line + "\n" + answer + "dialog (")) << line << "\n" << said;
    }
    EXPECT_TRUE(Shows(said, "> page 2\n[property sheet \"Emulator Setting\", page 2 of 3 \"Firmware Location\""))
        << said;
    EXPECT_TRUE(Shows(said, "connect: the \"Emulator Setting\" sheet was cancelled: nothing connected\n")) << said;
}

// The Configuration sheet's flash synchronisation box holds an item with a
// comma in it: each item is quoted after the index "index" takes, so it reads
// as the one item it is, and its index chooses it.
TEST_F(ConsoleAnswersRoad, AListItemThatHoldsACommaReadsAsOneItem) {
    const std::string said = Typed({"connect noctrl", "menu 32773", "index 1027 3", "cancel", "quit"});
    const std::string items = "1027 combo box \"Disable\" items: 0 *\"Disable\", 1 \"PC to flash memory\", "
                              "2 \"Flash memory to PC\", 3 \"PC to flash memory, Flash memory to PC\"\n";
    EXPECT_TRUE(Shows(said, items)) << said;
    EXPECT_TRUE(Shows(said, "items: 0 \"Disable\", 1 \"PC to flash memory\", 2 \"Flash memory to PC\", "
                            "3 *\"PC to flash memory, Flash memory to PC\"\n"))
        << "the index chose the fourth item\n"
        << said;
}

// A message the person can act on, for each of these lines: what was wrong,
// and what the command takes or needs; the plug-in's text handed in later is
// shown as its other texts are.
TEST_F(ConsoleAnswersRoad, EachMessageSaysWhatThePersonCanDo) {
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"status", "status: not connected (the status pages come with the plug-in once \"connect\" has run)\n"},
        {"load \"\"", "load: no file named (\"load\" alone loads Vk3Demo.mot)\n"},
        {"help Regs", "regs                     the registers\n"},
        {"Regs", "regs: not connected (\"connect\" first)\n"},
        {"connect noctrl", ""},
        {"cmd bd", "No Break\ncmd: S_OK\n"},
        {"break C010", "break: #1 at 00C010\n"},
        {"break remove A", "break: \"A\" is no breakpoint number: \"break remove\" takes the decimal number that "
                           "\"break list\" shows (#1 is \"break remove 1\")\n"},
        {"BREAK remove 1", "break: removed #1 at 00C010\n"},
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
        if (!lines[i].second.empty()) {
            EXPECT_EQ(answers[i], lines[i].second) << lines[i].first;
        }
    }
}

// A step over runs the call whole and stops after it, and a step out steps
// until a return: neither stops at a PC breakpoint or a break condition on
// its way, where a go stops at each.
TEST_F(ConsoleAnswersRoad, AStepOverOrOutRunsPastThePcBreakpointsAndBreakConditionsOnItsWay) {
    const std::string said =
        Typed({"connect noctrl", "load", "reset", "break C010", "break C011", "click C012", "step over", "reset",
               "step", "step out", "go", "break remove 2", "go", "quit"});
    const std::vector<std::string> answers = Answers(said);
    ASSERT_GE(answers.size(), 13u) << said;
    EXPECT_TRUE(Shows(answers[5], "  C012 C:\\Vk3Demo\\Vk3Demo.c:6 enabled\n")) << answers[5];
    EXPECT_TRUE(Shows(answers[6], "stopped: SUBROUTINE END\n")) << answers[6];
    EXPECT_TRUE(Shows(answers[6], "PC=00C004 ")) << answers[6];
    EXPECT_TRUE(Shows(answers[8], "stopped: STEP NORMAL END\n")) << answers[8];
    EXPECT_TRUE(Shows(answers[9], "stopped at 00C004\n")) << answers[9];
    EXPECT_TRUE(Shows(answers[9], "PC=00C004 ")) << answers[9];
    // Both kinds stood all along: a go stops at each.
    EXPECT_TRUE(Shows(answers[10], "stopped: BREAK POINT\n")) << answers[10];
    EXPECT_TRUE(Shows(answers[10], "PC=00C010 ")) << answers[10];
    EXPECT_TRUE(Shows(answers[12], "stopped: BREAK CONDITION 1\n")) << answers[12];
    EXPECT_EQ(Status().pc, 0xC012u);
}

}  // namespace
