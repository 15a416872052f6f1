// The plug-in as the real host loads it on Windows: the system's own windows,
// and no UI driver anywhere in the process. A person on a thread of their own
// sees the plug-in's sheets and boxes and uses them with the system's
// functions alone, while the host's thread runs the plug-in's modal loops;
// the host's window keeps answering meanwhile. The sheets are kept as
// screenshots in the build folder (screenshots/), each checked to show
// something.
#include "tests/person/person.h"
#include "tests/road/road_session.h"

#include "breaks/break_manager.h"
#include "platform/common_controls.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/window_system.h"
#include "res/resource_ids.h"
#include "sim/host/sim_host.h"
#include "target/target_vk3.h"
#include "tests/emulator/sim_emulator.h"
#include "tests/support/sides.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using persontest::Person;

// The command number the host's UI registry ties to a window; the last test sends it as WM_COMMAND
// to that window, and the Configuration sheet the person waits for opens.
[[maybe_unused]] constexpr UINT kConfigurationCommand = 32773;

// Puts each failure on a line of its own, a newline after every one, so a failed expectation
// prints all of the person's failures at once; an empty list gives an empty string.
[[maybe_unused]] std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Called by EnumThreadWindows for each top-level window of the thread. Returning TRUE goes on to
// the next window; the first window with the caption is written through parameter, which points to
// an HWND, and FALSE stops the search there.
BOOL CALLBACK MatchHostWindow(HWND window, LPARAM parameter) {
    // At most 31 characters and the terminator are read; the buffer starts empty, so a window with
    // no caption, or one whose text cannot be read, compares as "" and is passed over.
    char caption[32] = "";
    ::GetWindowTextA(window, caption, sizeof(caption));
    if (std::string(caption) != "Kestrune") {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

// The host's main window, made on this thread: another test program on the
// same display has a window of the same caption.
HWND HostWindowOfThisThread() {
    // Stays null when no window of this thread has the caption, and SetUp's ASSERT_NE then reports
    // it.
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &MatchHostWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Each test runs the host and the plug-in on the test's own thread with the emulator under them,
// and a Person on another thread uses whatever sheet or box the plug-in shows. Fields set in SetUp
// are read by the tests and by TearDown.
class PersonRoad : public roadtest::EmulatorRoad {
protected:
    // The order matters. The emulator comes first and the demo program is written into the
    // target's memory, then the host is made and the plug-in attached, and only then is the host's
    // window looked for, since it exists only once the host does.
    void SetUp() override {
        Q3V_SKIP_ON_LINUX("the person uses the system's own windows, which only the Windows build has");
        // The system's own windows and no UI driver: otherwise the plug-in's boxes and sheets
        // would be answered inside the process and never reach the person.
        ASSERT_FALSE(platform::HeadlessWindows()) << "the product's window system";
        ASSERT_EQ(platform::GetUiDriver(), nullptr) << "nobody answers for the person";
        ASSERT_NO_FATAL_FAILURE(UseEmulator(emutest::Module(), roadtest::kDemoSettings));
        // Each byte of the S-record file is written on its own; the first write the emulator
        // refuses stops SetUp.
        for (const auto& [address, byte] : emutest::LoadSRecords("Vk3Demo.mot")) {
            ASSERT_EQ(control_->writeTarget(address, &byte, 1), Q3V_SIM_OK);
        }
        host_ = std::make_unique<simhost::SimHost>();
        ASSERT_NO_FATAL_FAILURE(roadtest::AttachPlugin(*host_));
        // The session lives in the temp folder; Session and Saved read and write its sess.ini
        // there.
        host_->Services().OpenSession(session_.Windows(), "sess");
        host_->Services().DeviceDescription().SetDescription(roadtest::kDemoDescription);
        hostWindow_ = HostWindowOfThisThread();
        ASSERT_NE(hostWindow_, nullptr) << "the host's main window";
        ::ShowWindow(hostWindow_, SW_SHOW);
    }
    // The target session is ended only when StartTarget succeeded. The host is unloaded whenever
    // it was made; host_ is still null if SetUp stopped before it.
    void TearDown() override {
        if (started_) {
            EXPECT_EQ(host_->EndTargetSession(), S_OK);
        }
        if (host_ != nullptr) {
            host_->Unload();
        }
    }

    // Writes the key before the connect, so the plug-in finds it in the session; a failed write
    // fails the test.
    void Session(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, session_.Windows("sess.ini").c_str()));
    }
    std::string Saved(const char* section, const char* key) const {
        char text[256] = "";
        GetPrivateProfileStringA(section, key, "<none>", text, sizeof(text), session_.Windows("sess.ini").c_str());
        return text;
    }
    // The host starts its target session: the selection (when the session
    // asks for it) and the connect.
    HRESULT StartTarget() {
        // Runs on this thread and returns only once any sheet or box the plug-in opens has closed;
        // started_ records success for TearDown.
        const HRESULT result = host_->StartTargetSession();
        started_ = SUCCEEDED(result);
        return result;
    }
#ifdef _WIN32
    // The Emulator Setting wizard of a new session, as a person goes
    // through it: the demo group and device, the mode, two pages on, the
    // sheet not to be shown again, Finish.
    void ChooseInWizard(Person& person, HWND sheet, int mode) {
        // A step the person cannot do ends their steps, so after a failure the later steps are not
        // done and the failure shows at Join.
        person.WaitForPageWith(sheet, res_id::kMcuGroup);
        person.Choose(sheet, res_id::kMcuGroup, "VK31X");
        person.Choose(sheet, res_id::kDevice, "VK31D16");
        // mode is the control id of the mode to take, for example res_id::kModeKeepFlash.
        person.Click(sheet, mode);
        person.PressSheetButton(sheet, PSBTN_NEXT);
        // The second page is the one with the speed list.
        person.WaitForPageWith(sheet, res_id::kSpeedList);
        person.Click(sheet, res_id::kHideSheetCheck);
        person.PressSheetButton(sheet, PSBTN_FINISH);
        // Waiting for the sheet to go keeps the steps from ending while the host's thread is still
        // inside the sheet's loop.
        person.WaitUntilGone(sheet);
    }
    // The folder is beside the current one: run in build/tests, the picture goes to
    // build/screenshots/<name>. create_directories does nothing when the folder is there.
    static std::string Screenshot(const char* name) {
        const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
    // Join comes first, so the failures are read only once the person's thread has ended.
    void ExpectPersonDone(Person& person) {
        person.Join();
        EXPECT_TRUE(person.Failures().empty()) << Joined(person.Failures());
    }
#endif

    testing_support::TempFolder session_;
    std::unique_ptr<simhost::SimHost> host_;
    HWND hostWindow_ = nullptr;
    bool started_ = false;
};

TEST_F(PersonRoad, ConnectsThroughTheEmulatorSettingSheet) {
#ifdef _WIN32
    // Written on the person's thread and read only after Join.
    bool hostAnswered = false;
    // The person starts at construction. Their first wait lasts until StartTarget, on this thread,
    // shows the sheet.
    Person person([&](Person& me) {
        const HWND sheet = me.WaitForWindow("Emulator Setting");
        me.WaitForPageWith(sheet, res_id::kMcuGroup);
        // Asked while the sheet's loop runs on the host's thread.
        hostAnswered = me.Answers(hostWindow_);
        me.Screenshot(sheet, Screenshot("emulator_setting.png"));
        ChooseInWizard(me, sheet, res_id::kModeKeepFlash);
    });
    // Blocks in the wizard's loop until the person presses Finish.
    EXPECT_EQ(StartTarget(), S_OK);
    ExpectPersonDone(person);
    EXPECT_TRUE(hostAnswered) << "the host's window answered while the sheet was open";
    // The wizard's choices end up in sess.ini: the device, the mode as EMUSEL, and the "do not
    // show again" check as HIDE_DIALOG.
    EXPECT_EQ(Saved("CPU_SELECT", "DEVICE"), "VK31D16");
    EXPECT_EQ(Saved("CPU_SELECT", "EMUSEL"), "1");
    EXPECT_EQ(Saved("EMULATOR_SETTING", "HIDE_DIALOG"), "1");
    EXPECT_EQ(Status().mcuState, Q3V_SIM_MCU_FIRMWARE) << "the emulator's firmware serves the session";
#endif
}

TEST_F(PersonRoad, AnswersABootFailedBox) {
#ifdef _WIN32
    // The target resets under the firmware's start: the boot fails.
    ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_TARGET_RESET, 0, 100), Q3V_SIM_OK);
    bool hostAnswered = false;
    Person person([&](Person& me) {
        ChooseInWizard(me, me.WaitForWindow("Emulator Setting"), res_id::kModeKeepFlash);
        // The boot fails after Finish, so this box comes while StartTarget is still running on the
        // host's thread.
        const HWND box = me.WaitForBox("Boot failed !");
        hostAnswered = me.Answers(hostWindow_);
        me.Click(box, IDOK);
        me.WaitUntilGone(box);
    });
    // The connect fails once the box is answered.
    EXPECT_TRUE(FAILED(StartTarget()));
    ExpectPersonDone(person);
    EXPECT_TRUE(hostAnswered) << "the host's window answered while the box was open";
    // Though the person checked the box that hides the sheet, a failed boot saves it as not
    // hidden.
    EXPECT_EQ(Saved("EMULATOR_SETTING", "HIDE_DIALOG"), "0") << "the next connect asks again";
#endif
}

TEST_F(PersonRoad, AfterTheSelectionIsRefusedTheFocusIsInTheEmptyGroupBox) {
#ifdef _WIN32
    // A new session that names no group (the host describes no device): the
    // wizard with nothing chosen; its Next refuses, and the person is to
    // choose the group first.
    host_->Services().DeviceDescription().SetDescription(std::nullopt);
    // All five are set on the person's thread and checked after Join; -1 means the counts were
    // never read.
    HWND group = nullptr;
    HWND device = nullptr;
    HWND focused = nullptr;
    LRESULT groups = -1;
    LRESULT devices = -1;
    Person person([&](Person& me) {
        const HWND sheet = me.WaitForWindow("Emulator Setting");
        const HWND page = me.WaitForPageWith(sheet, res_id::kMcuGroup);
        group = ::GetDlgItem(page, res_id::kMcuGroup);
        device = ::GetDlgItem(page, res_id::kDevice);
        // Counted before Next, while nothing is chosen.
        groups = ::SendMessageA(group, CB_GETCOUNT, 0, 0);
        devices = ::SendMessageA(device, CB_GETCOUNT, 0, 0);
        me.PressSheetButton(sheet, PSBTN_NEXT);
        const HWND box = me.WaitForBox("Please select MCU group and device.");
        me.Click(box, IDOK);
        me.WaitUntilGone(box);
        // The focus may be on the combo box itself or on a window inside it, such as a drop-down
        // combo's edit field.
        const auto inGroup = [&] {
            const HWND focus = Person::FocusOn(sheet);
            return focus != nullptr && (focus == group || ::IsChild(group, focus) != FALSE);
        };
        // Within's result is not used here; the expectation at the end judges where the focus
        // went.
        Person::Within(inGroup);
        focused = Person::FocusOn(sheet);
        me.Screenshot(sheet, Screenshot("focus_after_refusal.png"));
        // Cancel closes the wizard, and StartTarget then fails.
        me.PressSheetButton(sheet, PSBTN_CANCEL);
        me.WaitUntilGone(sheet);
    });
    EXPECT_TRUE(FAILED(StartTarget()));
    ExpectPersonDone(person);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(groups, 1) << "the demo group, not chosen";
    EXPECT_EQ(devices, 0);
    // GW_CHILD gives the combo box's first child window, the one that holds the focus when it is
    // inside the box.
    EXPECT_TRUE(focused != nullptr && (focused == group || focused == ::GetWindow(group, GW_CHILD)))
        << "the focus is in the empty MCU Group box, not in " << (focused == device ? "the Device box" : "another");
#endif
}

TEST_F(PersonRoad, ChangesTheSetBreakAndTheConfigurationSheets) {
#ifdef _WIN32
    // A session that holds its selection: no sheet before the connect.
    Session("CPU_SELECT", "MCU_GROUP", "VK31X");
    Session("CPU_SELECT", "DEVICE", "VK31D16");
    Session("CPU_SELECT", "EMUSEL", "1");
    Session("EMULATOR_SETTING", "HIDE_DIALOG", "1");
    ASSERT_EQ(StartTarget(), S_OK);
    IHTarget* target = nullptr;
    ASSERT_EQ(host_->QueryPluginInterface(IID_IHTarget, reinterpret_cast<void**>(&target)), S_OK);
    // The casts hold only for this plug-in, whose IHTarget object is a CTargetVk3 and whose break
    // handler is a CTBreakManager.
    auto* manager = static_cast<CTBreakManager*>(static_cast<CTargetVk3*>(target)->GetBreakHandler());
    ASSERT_NE(manager, nullptr);

    bool hostAnswered = false;
    Person setBreak([&](Person& me) {
        const HWND sheet = me.WaitForWindow("Set Break");
        me.WaitForPageWith(sheet, res_id::kBrkAddress);
        hostAnswered = me.Answers(hostWindow_);
        me.Screenshot(sheet, Screenshot("set_break.png"));
        me.SetText(sheet, res_id::kBrkAddress, "H'C010");
        me.PressSheetButton(sheet, PSBTN_OK);
        me.WaitUntilGone(sheet);
    });
    // Runs the Set Break sheet modally on this thread and returns after the person's OK has closed
    // it.
    manager->RunSetBreakDialog(-1);
    ExpectPersonDone(setBreak);
    EXPECT_TRUE(hostAnswered);
    const auto breakpoints = host_->Services().Breakpoints().Breakpoints();
    ASSERT_EQ(breakpoints.size(), 1u) << "the sheet's new break is a host breakpoint";
    // "H'C010" in the address field becomes address 0xC010.
    EXPECT_EQ(breakpoints[0].address, 0xC010u);

    const HWND window = host_->Services().UiRegistry().WindowForCommand(kConfigurationCommand);
    ASSERT_NE(window, nullptr);
    // Counts the PostEvent calls in the host's log that posted EVENT_BreakConditionChanged.
    const auto changes = [this] {
        const auto posted = host_->Log().Find("PostEvent");
        return std::count_if(posted.begin(), posted.end(), [](const auto& call) {
            return call.detail == simhost::IdName(EVENT_BreakConditionChanged);
        });
    };
    // Taken before the sheet opens, so posts made earlier in the test are not counted.
    const auto changesBefore = changes();
    Person configuration([&](Person& me) {
        const HWND sheet = me.WaitForWindow("Configuration");
        me.WaitForPageWith(sheet, res_id::kEmulationMode);
        me.Screenshot(sheet, Screenshot("configuration.png"));
        me.Choose(sheet, res_id::kEmulationMode, "No break");
        me.PressSheetButton(sheet, PSBTN_OK);
        me.WaitUntilGone(sheet);
    });
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kConfigurationCommand, 0), 0);
    ExpectPersonDone(configuration);
    // The break mode chosen on the sheet causes exactly one more post.
    EXPECT_EQ(changes(), changesBefore + 1) << "the host heard of the break mode the person chose";
#endif
}

}  // namespace
