// The Emulator Setting sheet and its Emulator mode page through the UI
// driver: what leaving the page refuses, the power controls, what OK saves
// at start-up and while a device is chosen, and the check box.
#include "res/resource_ids.h"
#include "config/device_data.h"
#include "startup/device_names.h"
#include "startup/device_selection.h"
#include "startup/emulator_setting_dlg.h"
#include "tests/startup/setting_fixture.h"

#include "platform/common_controls.h"

#include <functional>
#include <vector>

namespace {

using settingtest::SettingTest;

// Each test scripts the page's answers with ui_.OnDialog before it calls Run, because the script
// is played while the modal sheet is open. Restart and Session come from the fixture and set up
// the state the sheet reads.
class EmulatorSetting : public SettingTest {
public:
    // Runs the sheet in the mode, answering with the script.
    INT_PTR Run(int mode) {
        // A fresh sheet for each call, so nothing from an earlier run carries over. The tests
        // expect 1 (IDOK) after a scripted OK and 2 (IDCANCEL) after a scripted Cancel.
        CEmulatorSettingDialog sheet;
        sheet.SetMode(mode);
        return sheet.DoModalAndSave();
    }
    // A session whose settings file exists, so the sheet is no wizard.
    void ExistingSession() const {
        // Later calls to Session overwrite single keys of this base, as the table-driven tests do
        // for MCU_GROUP.
        Session("CPU_SELECT", "MCU_GROUP", "VK31X");
        Session("CPU_SELECT", "DEVICE", "VK31D16");
    }
};

// Each case starts from Restart, so earlier cases leave no state behind. Each case tries to leave
// the page and checks that the sheet refuses, shows the listed messages and saves nothing.
TEST_F(EmulatorSetting, LeavingThePageRefusesWhatCannotBeUsed) {
    struct Case {
        const char* name;
        const char* group;   // the saved group (its file exists)
        int deviceIndex;     // the chosen device of that file
        // Script steps played before OK is pressed; most cases add none.
        std::function<void(platform::ScriptedUiDriver::DialogScript&)> steps;
        std::vector<std::string> messages;
        const char* caption;  // of the first message
        int focus;            // the control focused after the refusal (0: not looked at)
    };
    // A deviceIndex of -1 means no device is chosen at all, so ChooseDevice is skipped for that
    // case.
    const Case cases[] = {
        // The session names no group: the plug-in's own name stands in for
        // it, and is no choice; both boxes are empty, the group box first.
        {"no group and no device", "", -1, [](auto&) {}, {"Please select MCU group and device."}, "ERROR",
         res_id::kMcuGroup},
        {"a group file of another version", "LinkTestFiles\\OLDVER", 0, [](auto&) {},
         {"Doesn't correspond to the selected configuration file."}, nullptr, res_id::kMcuGroup},
        {"power without a voltage", "VK31X", 0, [](auto& script) { script.Click(res_id::kPowerFromEmulator); },
         {"Select voltage."}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ExistingSession();
        Session("CPU_SELECT", "MCU_GROUP", c.group);
        if (c.deviceIndex >= 0) {
            ChooseDevice(c.group, c.deviceIndex);
        }
        // Only the boxes shown after this count belong to this case, so the message and caption
        // checks below start here.
        const std::size_t shown = ui_.MessageBoxes().size();
        auto& script = ui_.OnDialog(res_id::kEmulatorModePage);
        c.steps(script);
        // OK comes first; the following Do sees the sheet after the refusal, and Cancel then
        // closes it so that Run can return.
        script.PressOk()
            .Do([&c](platform::UiDialog& sheet) {
                EXPECT_TRUE(sheet.IsOpen()) << "the sheet stays";
                if (c.focus != 0) {
                    EXPECT_EQ(::GetFocus(), sheet.Control(c.focus)) << "the box to fill";
                }
                EXPECT_EQ(sheet.ActivePage(), 0);
                // Asking the sheet to turn to page 1 must fail too: PSM_SETCURSEL answers FALSE
                // when the page refuses to be left.
                EXPECT_EQ(::SendMessageA(sheet.Window(), PSM_SETCURSEL, 1, 0), FALSE) << "nor turns the page";
            })
            .PressCancel();
        // 2 is IDCANCEL, from the final PressCancel.
        EXPECT_EQ(Run(CEmulatorSettingDialog::kStartUp), 2);
        std::vector<std::string> expected = c.messages;
        // Each refusal is expected twice, once for the scripted OK and once for the PSM_SETCURSEL
        // request made inside the Do step.
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        const std::vector<std::string> all = Messages();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()), expected);
        if (c.caption != nullptr) {
            // The caption is taken from the first box of this case, at index shown, not from index
            // 0 of the whole run.
            EXPECT_EQ(ui_.MessageBoxes()[shown].caption, c.caption);
        }
        EXPECT_EQ(Saved("CPU_SELECT", "EMUSEL"), "<none>") << "a cancelled sheet saves nothing";
    }
}

// Picking program flash with power at 3.3 V and ticking the hide check box, then pressing OK, must
// write the whole choice. The power itself stays off for this run.
TEST_F(EmulatorSetting, OkAtStartUpSavesTheChoiceAndTheCheckBoxLeavesTheSupplyOffThisTime) {
    ExistingSession();
    ChooseDevice("VK31X", 0);
    ui_.OnDialog(res_id::kEmulatorModePage)
        .Do([](platform::UiDialog& sheet) {
            EXPECT_EQ(sheet.Text(res_id::kMcuGroup), "VK31X");
            EXPECT_EQ(sheet.Text(res_id::kDevice), "VK31D16");
            EXPECT_FALSE(sheet.IsVisible(ID_WIZNEXT)) << "no wizard for an existing session";
            EXPECT_EQ(sheet.CheckState(res_id::kHideSheetCheck), BST_UNCHECKED);
        })
        .Pick(res_id::kModeProgramFlash)
        .Click(res_id::kPowerFromEmulator)
        .Pick(res_id::kVoltage33)
        .Check(res_id::kHideSheetCheck)
        .PressOk();
    // 1 is IDOK; the checks below read both the written session and the globals the sheet applied.
    EXPECT_EQ(Run(CEmulatorSettingDialog::kStartUp), 1);
    EXPECT_EQ(Saved("CPU_SELECT", "MCU_GROUP"), "VK31X");
    EXPECT_EQ(Saved("CPU_SELECT", "DEVICE"), "VK31D16");
    // The program-flash pick is stored as 2, both here and in g_emuSel.
    EXPECT_EQ(Saved("CPU_SELECT", "EMUSEL"), "2");
    EXPECT_EQ(Saved("POWER_SUPPLY", "VOLTAGE_3_3"), "1");
    EXPECT_EQ(Saved("POWER_SUPPLY", "VOLTAGE_5_0"), "0");
    EXPECT_EQ(Saved("POWER_SUPPLY", "ENABLE_POWER_SUPPLY"), "<none>") << "the power is not kept in the session";
    EXPECT_EQ(Saved("EMULATOR_SETTING", "HIDE_DIALOG"), "1");
    EXPECT_EQ(Saved("RESET_RELEASE", "ENABLE"), "0");
    // COMSPEED is written even though the script never opened the communication page.
    EXPECT_EQ(Saved("COMMUNI", "COMSPEED"), "6") << "the communication page's OK";
    EXPECT_EQ(g_emuSel, 2u);
    EXPECT_EQ(g_deviceIndex, 0);
    EXPECT_EQ(g_powerSupplySettings.voltage33, 1u);
    // voltage33 is kept while powerFromEmulator is cleared, because of the hide check box ticked
    // above.
    EXPECT_EQ(g_powerSupplySettings.powerFromEmulator, 0u) << "the sheet will not show again: no supply this time";
    EXPECT_TRUE(Messages().empty());
}

// With a device already chosen, the sheet runs in kConfigured mode. Its mode and power controls
// are locked, and only the two check boxes may reach the file.
TEST_F(EmulatorSetting, WhileADeviceIsChosenOnlyTheCheckBoxAndTheRunAfterDebuggingAreSaved) {
    ExistingSession();
    // EMUSEL and g_emuSel are both set to 2 so the page opens in program-flash mode; that is the
    // mode in which Run after debugging stays enabled.
    Session("CPU_SELECT", "EMUSEL", "2");
    Session("COMMUNI", "COMSPEED", "3");
    ChooseDevice("VK31X", 0);
    g_emuSel = 2;
    // A snapshot of the file before the sheet runs, compared with the result at the end.
    const std::string before = SessionFile();
    ui_.OnDialog(res_id::kEmulatorModePage)
        .Do([](platform::UiDialog& sheet) {
            for (const int id : {res_id::kMcuGroup, res_id::kDevice, res_id::kModeErase, res_id::kModeKeepFlash,
                                 res_id::kModeProgramFlash, res_id::kModeRewrite, res_id::kPowerFromEmulator,
                                 res_id::kVoltage33, res_id::kVoltage50}) {
                EXPECT_FALSE(sheet.IsEnabled(id)) << id;
            }
            EXPECT_TRUE(sheet.IsEnabled(res_id::kRunAfterDebugging)) << "in program-flash mode";
        })
        .Check(res_id::kRunAfterDebugging)
        .Check(res_id::kHideSheetCheck)
        .SelectPage(2)
        .Do([](platform::UiDialog& sheet) { EXPECT_FALSE(sheet.IsEnabled(res_id::kSpeedList)); })
        .PressOk();
    EXPECT_EQ(Run(CEmulatorSettingDialog::kConfigured), 1);
    EXPECT_EQ(Saved("EMULATOR_SETTING", "HIDE_DIALOG"), "1");
    EXPECT_EQ(Saved("RESET_RELEASE", "ENABLE"), "1");
    // Nothing else changed.
    std::string after = SessionFile();
    // Each expected section block is cut out of the new text. Whatever remains must match the
    // snapshot byte for byte, so any other key that was written fails the test.
    for (const char* line : {"[EMULATOR_SETTING]\r\nHIDE_DIALOG=1\r\n", "[RESET_RELEASE]\r\nENABLE=1\r\n"}) {
        const std::size_t at = after.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        after.erase(at, std::string(line).size());
    }
    EXPECT_EQ(after, before);
}

// The enabled state of the power, voltage and run-on controls is checked for each pair of device
// and mode. Every case then cancels.
TEST_F(EmulatorSetting, ThePowerControlsFollowTheDeviceAndTheMode) {
    struct Case {
        const char* name;
        const char* group;
        int device;
        DWORD emuSel;
        std::function<void(platform::ScriptedUiDriver::DialogScript&)> steps;
        // The expected enabled state of the power check box, the two voltage boxes and Run after
        // debugging, in that order.
        bool power, volt33, volt50, runAfter;  // enabled
        int volt50Check;  // -1: either
    };
    const Case cases[] = {
        {"power off: no voltage, running on only when programming", "VK31X", 0, 0, [](auto&) {}, true, false, false,
         false, -1},
        {"program flash lets the program run on", "VK31X", 0, 0,
         [](auto& s) { s.Pick(res_id::kModeProgramFlash); }, true, false, false, true, -1},
        {"any other mode does not", "VK31X", 0, 2, [](auto& s) { s.Pick(res_id::kModeKeepFlash); }, true, false,
         false, false, -1},
        {"power on: both voltages, no running on", "VK31X", 0, 2, [](auto& s) { s.Click(res_id::kPowerFromEmulator); },
         true, true, true, false, BST_CHECKED},
        {"a device that forbids 5 V clears and disables it", "LinkTestFiles\\FIRMSEL", 0, 0,
         [](auto& s) { s.Click(res_id::kPowerFromEmulator); }, true, true, false, false, BST_UNCHECKED},
        {"a device the emulator cannot power", "LinkTestFiles\\FIRMSEL", 1, 0, [](auto&) {}, false, false, false,
         false, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ExistingSession();
        Session("CPU_SELECT", "MCU_GROUP", c.group);
        ChooseDevice(c.group, c.device);
        // g_emuSel gives the mode the page opens in. voltage50 starts at 1, so a device that
        // forbids 5 V has a ticked box to clear.
        g_emuSel = c.emuSel;
        g_powerSupplySettings.voltage50 = 1;
        auto& script = ui_.OnDialog(res_id::kEmulatorModePage);
        c.steps(script);
        script
            .Do([&c](platform::UiDialog& sheet) {
                EXPECT_EQ(sheet.IsEnabled(res_id::kPowerFromEmulator), c.power);
                EXPECT_EQ(sheet.IsEnabled(res_id::kVoltage33), c.volt33);
                EXPECT_EQ(sheet.IsEnabled(res_id::kVoltage50), c.volt50);
                EXPECT_EQ(sheet.IsEnabled(res_id::kRunAfterDebugging), c.runAfter);
                // volt50Check is a BST_ value, or -1 to skip the check.
                if (c.volt50Check >= 0) {
                    EXPECT_EQ(sheet.CheckState(res_id::kVoltage50), c.volt50Check);
                }
            })
            .PressCancel();
        EXPECT_EQ(Run(CEmulatorSettingDialog::kStartUp), 2);
    }
}

TEST_F(EmulatorSetting, OkNeitherAppliesNorSavesASavedFirmwareAddressNoBlockHolds) {
    // The Firmware Location page, made unseen when the sheet opened, is never
    // left: its OK meets the saved address as it stands.
    ExistingSession();
    Session("CPU_SELECT", "MCU_GROUP", "LinkTestFiles\\FIRMSEL");
    Session("CPU_SELECT", "DEVICE", "VK31S32");
    Session("FW_LOCATE", "FWLOCATE", "1");
    Session("FW_LOCATE", "ENABLE_ADVANCED_SETTING", "1");
    Session("FW_LOCATE", "FWLOCATE_ADDRESS", "009000");  // in range, between the user-flash blocks
    ChooseDevice("LinkTestFiles\\FIRMSEL", 0);
    ui_.OnDialog(res_id::kEmulatorModePage).PressOk();
    EXPECT_EQ(Run(CEmulatorSettingDialog::kStartUp), 1);
    // The device's area, vector bytes and block number are the ones ChooseDevice loaded, unchanged
    // by the saved address.
    EXPECT_EQ(g_deviceAreas[kAreaAse1].top, 0xF000u) << "nothing moved";
    EXPECT_EQ(g_deviceValues.vectors[0], (std::array<BYTE, 4>{0x40, 0xF0, 0, 0}));
    EXPECT_EQ(g_deviceValues.firmBlockNo, 3u);
    // ASE1TOP is never written, while the saved FWLOCATE_ADDRESS is kept as it was.
    EXPECT_EQ(Saved("FW_LOCATE", "ASE1TOP"), "<none>") << "so the next start does not refuse it";
    EXPECT_EQ(Saved("FW_LOCATE", "FWLOCATE_ADDRESS"), "009000");
    EXPECT_EQ(Saved("CPU_SELECT", "DEVICE"), "VK31S32") << "the rest of the sheet is saved";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EmulatorSetting, ChoosingAGroupFillsItsDevicesAndReadsTheChosenOne) {
    ExistingSession();
    Session("CPU_SELECT", "MCU_GROUP", "");
    // maxAddr is cleared first, so a value of 0xFFFF afterwards can only come from reading the
    // device chosen in the group box.
    g_deviceValues.maxAddr = 0;
    ui_.OnDialog(res_id::kEmulatorModePage)
        .Do([](platform::UiDialog& sheet) {
            EXPECT_EQ(sheet.Text(res_id::kMcuGroup), "") << "the saved group is in no list";
            EXPECT_EQ(sheet.Text(res_id::kDevice), "");
        })
        .Select(res_id::kMcuGroup, "VK31X")
        .Do([](platform::UiDialog& sheet) {
            EXPECT_EQ(sheet.Text(res_id::kDevice), "VK31D16");
            EXPECT_EQ(g_deviceValues.maxAddr, 0xFFFFu) << "the device's data is read at once";
        })
        .PressCancel();
    EXPECT_EQ(Run(CEmulatorSettingDialog::kStartUp), 2);
    // Cancelling does not undo what the group selection loaded.
    EXPECT_EQ(g_deviceValues.maxAddr, 0xFFFFu) << "a cancelled sheet leaves the chosen device's data";
}

}  // namespace
