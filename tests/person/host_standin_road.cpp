#include "tests/person/host_standin_road.h"

#include "res/resource_ids.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/window_system.h"
#include "tests/road/road_session.h"
#include "tests/support/sides.h"

#include <filesystem>
#include <tuple>

namespace persontest {

void HostStandInRoad::SetUp() {
    Q3V_SKIP_ON_LINUX("the stand-in is a Windows program on the system's own windows");
#ifdef _WIN32
    ASSERT_FALSE(platform::HeadlessWindows());
    ASSERT_EQ(platform::GetUiDriver(), nullptr);
    // The product folder installed with an emulator driver beside the
    // plug-in: the plug-in carries the platform layer and the run time, and
    // finds no application of the class library. The test drives the driver
    // module the plug-in loads from there.
    const std::filesystem::path installed = folder_.Native() / "installed";
    // The product folder is the "dist" folder beside the working folder, copied whole into the
    // test's own folder.
    std::filesystem::copy(std::filesystem::current_path().parent_path() / "dist", installed,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::current_path() / "Q3vSimEmu.dll", installed / "Q3vSimEmu.dll");
    // The test loads the same copied driver file the plug-in finds, so control calls reach the
    // driver the plug-in uses.
    emulator_ = emutest::LoadSimModule(folder_.Windows("installed\\Q3vSimEmu.dll"));
    ASSERT_TRUE(emulator_.error.empty()) << emulator_.error;
    ASSERT_EQ(emulator_.control.reset(), Q3V_SIM_OK);
    ASSERT_EQ(emulator_.control.configure(roadtest::kDemoSettings), Q3V_SIM_OK);
    host_ = std::make_unique<simhost::SimHost>(folder_.Windows("installed\\Q3vVk3.dll"));
    standIn_ = std::make_unique<HostStandIn>(host_->Services().UiRegistry());
    ASSERT_NO_FATAL_FAILURE(roadtest::AttachPlugin(*host_));
    host_->Services().OpenSession(session_.Windows(), "sess");
    // Fails when any menu resource or toolbar bitmap could not be loaded.
    ASSERT_TRUE(standIn_->ShowRegistrations()) << "every registered menu and toolbar bitmap loaded";
#endif
}

// host_ is null when SetUp was skipped or failed early. The host is unloaded before the test's own
// handle on the driver module is freed.
void HostStandInRoad::TearDown() {
    if (host_ != nullptr) {
        host_->Unload();
    }
#ifdef _WIN32
    if (emulator_.module != nullptr) {
        ::FreeLibrary(emulator_.module);
    }
#endif
}

#ifdef _WIN32

// Writes the MCU group, device, EMUSEL and HIDE_DIALOG keys into the session's sess.ini and sets
// the device description. A failed write returns only from this function, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void HostStandInRoad::HoldSelection() {
    for (const auto& [section, key, value] :
         {std::tuple{"CPU_SELECT", "MCU_GROUP", "VK31X"}, std::tuple{"CPU_SELECT", "DEVICE", "VK31D16"},
          std::tuple{"CPU_SELECT", "EMUSEL", "1"}, std::tuple{"EMULATOR_SETTING", "HIDE_DIALOG", "1"}}) {
        ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, session_.Windows("sess.ini").c_str()));
    }
    host_->Services().DeviceDescription().SetDescription(roadtest::kDemoDescription);
}

void HostStandInRoad::StartDemoSession() {
    ASSERT_NO_FATAL_FAILURE(HoldSelection());
    ASSERT_EQ(host_->StartTargetSession(), S_OK);
}

// Only direct children, from the top of the z-order down.
std::vector<HWND> HostStandInRoad::ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// A suffix for failure messages: " (gray)" when the item at that position is grayed, otherwise
// empty.
std::string HostStandInRoad::Gray(HMENU menu, int position) {
    return (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0 ? " (gray)" : "";
}

// Shots go to a "screenshots" folder beside the working folder, made if missing.
std::string HostStandInRoad::Screenshot(const char* name) {
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Index of the first bar popup holding the command, with the item's text copied into text. Returns
// -1 and leaves text untouched when no popup holds it.
int HostStandInRoad::PopupHolding(HMENU bar, UINT command, std::string& text) {
    for (int index = 0; index < ::GetMenuItemCount(bar); ++index) {
        const HMENU popup = ::GetSubMenu(bar, index);
        char itemText[128] = "";
        if (popup != nullptr && ::GetMenuStringA(popup, command, itemText, sizeof(itemText), MF_BYCOMMAND) > 0) {
            text = itemText;
            return index;
        }
    }
    return -1;
}

void HostStandInRoad::WithPerson(const std::function<void(Person&)>& steps) {
    Person person(steps);
    standIn_->RunUntil([&person] { return person.Finished(); });
    person.Join();
    for (const std::string& failure : person.Failures()) {
        ADD_FAILURE() << failure;
    }
}

// Alt+S opens a host menu; E and then S open the Configuration sheet. The sheet is returned once
// its page with the emulation mode control shows.
HWND HostStandInRoad::OpenConfigurationByKeys(Person& me) const {
    me.PressKeysOn(standIn_->Window(), {VK_MENU, 'S'});
    me.WaitForMenu();
    me.PressKeys({'E'});
    me.PressKeys({'S'});
    const HWND sheet = me.WaitForWindow("Configuration");
    me.WaitForPageWith(sheet, res_id::kEmulationMode);
    return sheet;
}

// Checks that the host's window is active, in the foreground and enabled. Alt+F must then open the
// constructor's File menu, whose first item is "E&xit".
void HostStandInRoad::ExpectHostTakesKeys(const std::string& after, const char* screenshot) {
    const HWND host = standIn_->Window();
    EXPECT_EQ(::GetActiveWindow(), host) << "the host's window is active after " << after;
    EXPECT_EQ(::GetForegroundWindow(), host) << "and in the foreground";
    EXPECT_TRUE(::IsWindowEnabled(host));
    WithPerson([&](Person& me) {
        me.PressKeys({VK_MENU, 'F'});
        const HWND menuWindow = me.WaitForMenu();
        // MN_GETHMENU asks the open menu's window for the menu it shows.
        const auto menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        char text[32] = "";
        ::GetMenuStringA(menu, 0, text, sizeof(text), MF_BYPOSITION);
        if (std::string(text) != "E&xit") {
            me.Fail("Alt+F opened a menu whose first item is \"" + std::string(text) + "\", not the File menu");
        }
        me.Screenshot(host, Screenshot(screenshot));
        ::EndMenu();  // the process's open menu, as a click elsewhere closes it
        me.WaitUntilGone(menuWindow);
    });
}

#endif

}  // namespace persontest
