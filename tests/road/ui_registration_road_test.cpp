// The plug-in's menu, toolbar, window and resource instance in the host:
// attaching the UI component registers them under the first owner id the
// host hands out, detaching withdraws them and gives both ids back.
#include "sim/host/console.h"
#include "tests/road/road_session.h"

#include "sim/host/sim_host.h"

#include "platform/afx.h"
#include "tests/support/html_help_control.h"
#include "tests/support/registry_lock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using simhost::UiCall;

// The toolbar's id in quotes, the form its registration call carries as its first argument; the
// description further down lists it without quotes.
constexpr char kDebugToolbar[] = "\"{5A3C0030-7E21-4B9A-9C10-000000000001}\"";
// The plug-in's resource instance once the target has attached: its resource
// module, which holds the plug-in's resources.
const std::string kInstance = "Q3vVk3ExtRes.dll";

// Keeps only each call's arguments, in call order, so a test can compare what was passed without
// the rest of each record.
std::vector<std::vector<std::string>> ArgumentsOf(const std::vector<UiCall>& calls) {
    std::vector<std::vector<std::string>> arguments;
    for (const UiCall& call : calls) {
        arguments.push_back(call.args);
    }
    return arguments;
}

// Each test starts with the plug-in attached to a fresh simulated host and no target session, so
// the registry holds only what attaching the UI component registered.
class UiRegistrationRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(roadtest::AttachPlugin(host));
    }
    simhost::HostUiRegistry& Registry() { return host.Services().UiRegistry(); }
    // The registry's whole description as text; the attach and detach tests compare it in full, so
    // any extra or missing registration fails them.
    std::string Ui() {
        std::ostringstream out;
        Registry().Describe(out);
        return out.str();
    }
    // The first window registered under owner 1, the first id the attach receives; null when owner
    // 1 is absent or has no window, which each caller asserts against.
    HWND ContainerWindow() {
        const auto owners = Registry().Owners();
        const auto owner = owners.find(1);
        return owner != owners.end() && !owner->second.windows.empty() ? owner->second.windows.front() : nullptr;
    }

    simhost::SimHost host;
};

TEST_F(UiRegistrationRoad, AttachRegistersTheMenuTheWindowTheInstanceAndTheDebugToolbarUnderOwnerOne) {
    const HWND window = ContainerWindow();
    ASSERT_NE(window, nullptr);
    const std::string& instance = kInstance;
    EXPECT_EQ(Ui(), "host UI registrations:\n"
                    "  owner 1:\n"
                    "    menu 3088 from " + instance + ", flags 1\n"
                    "      \"&Setup\"\n"
                    "        \"&Emulator\"\n"
                    "          \"&System...\" 32773\n"
                    "          \"&Emulator Setting...\" 32869\n"
                    "          \"Start/Stop &Function Setting...\" 32870\n"
                    "      \"&Help\"\n"
                    "        \"&Emulator Help\" 32778\n"
                    "    toolbar \"Debug\" {5A3C0030-7E21-4B9A-9C10-000000000001}, resource 205/0 from " +
                        instance + "\n"
                    "      32772 \"Emulator Memory Resource\"\n"
                    "      32773 \"Emulator System\"\n"
                    "    " + simhost::DescribeWindow(window) + "\n"
                    "    instance " + instance + "\n"
                    "  owner ids given out: 1 2\n");

    // Two 44s come first, one for each owner id given out, which is why the argument check skips
    // two calls; the detach test pairs these registrations with their withdrawals.
    EXPECT_EQ(Registry().Ops(), (std::vector<int>{44, 44, 29, 34, 35, 69}));
    const std::vector<std::vector<std::string>> registrations = {
        {instance, "3088", "1", "UI component", "VT_ARRAY|VT_UINT {32773, 32869, 32870, 32778}", "VT_EMPTY",
         "VT_EMPTY", "\"\"", "\"\"", "1"},
        {"1", "UI component", simhost::DescribeWindow(window)},
        {instance, "1", "UI component"},
        {kDebugToolbar, "\"Debug\"", instance, "205", "0", "1", "UI component", "VT_ARRAY|VT_UINT {32772, 32773}",
         "VT_EMPTY", "VT_EMPTY", "VT_EMPTY", "VT_EMPTY", "VT_EMPTY", "VT_EMPTY"},
    };
    const auto calls = Registry().Calls();
    // Compares the four registrations in order: the menu, the container window, the resource
    // instance and the debug toolbar.
    EXPECT_EQ(ArgumentsOf({calls.begin() + 2, calls.end()}), registrations);
    EXPECT_TRUE(Registry().HostErrors().empty());
}

TEST_F(UiRegistrationRoad, TheContainerIsAnInvisibleChildOfTheHostsMainWindow) {
    const HWND window = ContainerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), AfxGetMainWnd()->GetSafeHwnd());
    // Masks only the child and visible bits, so the window must be a child and hidden, whatever
    // its other style bits are.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), static_cast<LONG>(WS_CHILD));
    EXPECT_EQ(GetDlgCtrlID(window), 1);
}

TEST_F(UiRegistrationRoad, TheHelpCommandOpensTheEmulatorHelpBesideThePlugin) {
    testing_support::RegistryLock lock;
    testing_support::HtmlHelpControlRegistration control(testing_support::HtmlHelpTestControl());
    std::istringstream in;
    std::ostringstream out;
    simhost::Console console(host, in, out, false);
    console.Execute("menu 32778");
    // The console's single output line is the whole result: the help file is looked for in the
    // program's folder.
    EXPECT_EQ(out.str(), "[HTML help: \"" + testing_support::ProgramFolder() + "Emulator.chm\", command 0]\n");
}

// The plug-in's update handler enables the Setup items while no target
// session runs, but only the connected target opens their sheets: a choice
// that shows nothing says so, and why.
TEST_F(UiRegistrationRoad, TheSetupItemsOpenNothingBeforeTheTargetHasItsHandlers) {
    std::istringstream in;
    std::ostringstream out;
    simhost::Console console(host, in, out, false);
    for (const char* line : {"menu 32773", "menu 32869", "menu 32870"}) {
        // Each choice fails, even though the update handler enables the items, because no target
        // has connected and given the sheets their handlers.
        EXPECT_EQ(console.Run(line), simhost::Console::Outcome::Failed) << line;
    }
    // No device with start/stop functions has been read.
    const std::string nothing =
        ": the plug-in did nothing with it (not connected: its setup sheets open once \"connect\" has run)\n";
    // 32870 differs from the other two: with no start/stop device read, it is disabled rather than
    // left without an effect.
    EXPECT_EQ(out.str(), "menu 32773" + nothing + "menu 32869" + nothing + "menu 32870: disabled\n");
}

// The toolbar's buttons are pressed by their ids as the menu's items are
// chosen: "ui" lists both. The plug-in's window has no handler for the
// memory-resource button, so it is disabled, as a host shows it grey.
TEST_F(UiRegistrationRoad, TheMenuCommandRefusesWhatNoMenuOrToolbarHoldsAndWhatHasNoHandler) {
    std::istringstream in;
    std::ostringstream out;
    simhost::Console console(host, in, out, false);
    // 32772 is a toolbar button with no handler, and 32771 is held by no menu. A bare "menu" and
    // two ids give the usage line; 0, 70000 and 12x fall outside 1 to 65535 or do not parse.
    for (const char* line : {"menu 32772", "menu 32771", "menu", "menu 1 2", "menu 0", "menu 70000", "menu 12x"}) {
        EXPECT_EQ(console.Run(line), simhost::Console::Outcome::Failed) << line;
    }
    const std::string noId = "menu: give the command id of a menu item or toolbar button (1 to 65535, decimal or "
                             "0x...; \"ui\" lists them)\n";
    EXPECT_EQ(out.str(), "menu 32772: disabled: the plug-in has no handler for it\n"
                         "menu 32771: no registered menu or toolbar holds it (\"ui\" lists their ids)\n"
                         "usage: menu <id>\n"
                         "usage: menu <id>\n" +
                             noId + noId + noId);
}

TEST_F(UiRegistrationRoad, DetachWithdrawsEverythingOfOwnerOneAndGivesBothIdsBack) {
    // Clears the attach's calls so only the detach's calls are compared.
    Registry().ClearCalls();
    ASSERT_EQ(host.DetachComponents(), S_OK);
    // The menu and toolbar are withdrawn first, then the window and instance, and last the two
    // owner ids are given back (1, then 2).
    EXPECT_EQ(Registry().Ops(), (std::vector<int>{33, 28, 36, 37, 45, 45}));
    const std::vector<std::vector<std::string>> withdrawals = {
        {"3088", "1"}, {"205", "0", "1"}, {"1"}, {"1"}, {"1"}, {"2"},
    };
    EXPECT_EQ(ArgumentsOf(Registry().Calls()), withdrawals);
    EXPECT_EQ(Ui(), "host UI registrations: none\n  owner ids given out: none\n");
    EXPECT_TRUE(Registry().HostErrors().empty());
}

TEST_F(UiRegistrationRoad, AttachingAgainRegistersUnderNewIdsWithTheSameManager) {
    ASSERT_EQ(host.DetachComponents(), S_OK);
    host.Log().Clear();
    Registry().ClearCalls();
    // The ids are not reused: the second attach receives 3 and 4, and its menu sits under 3.
    ASSERT_EQ(host.AttachComponents(), S_OK);
    EXPECT_EQ(Registry().Ops(), (std::vector<int>{44, 44, 29, 34, 35, 69}));
    EXPECT_EQ(Registry().OwnerIdsOut(), (std::set<DWORD>{3, 4}));
    const auto owners = Registry().Owners();
    ASSERT_EQ(owners.count(3), 1u);
    EXPECT_EQ(owners.at(3).menus.count(3088), 1u);
    // The manager asks the host for its interfaces once, when it is made.
    for (const simhost::CallRecord& call : host.Log().Find("QueryService")) {
        EXPECT_EQ(call.detail.rfind("IHUiRegistration", 0), std::string::npos) << call.detail;
    }
    EXPECT_TRUE(Registry().HostErrors().empty());
}

TEST_F(UiRegistrationRoad, WhatTheHostRefusesIsNeitherRecordedNorWithdrawn) {
    ASSERT_EQ(host.DetachComponents(), S_OK);
    // The host refuses the menu (S_FALSE) and the toolbar (E_FAIL), yet the attach still returns
    // S_OK.
    Registry().ScriptResult(29, S_FALSE);
    Registry().ScriptResult(69, E_FAIL);
    ASSERT_EQ(host.AttachComponents(), S_OK);
    Registry().ClearCalls();
    ASSERT_EQ(host.DetachComponents(), S_OK);
    // Only the window and instance are withdrawn, and both owner ids are still given back; nothing
    // is withdrawn for the menu or toolbar the host refused.
    EXPECT_EQ(Registry().Ops(), (std::vector<int>{36, 37, 45, 45}));
    EXPECT_TRUE(Registry().HostErrors().empty());
}

}  // namespace
