// After each kind of the plug-in's modal windows closes, the host's main
// window is active again and takes the person's keys: its menu opens on
// Alt+F. The system activates the owner of a window that goes only while the
// owner is enabled; otherwise it activates whatever window comes next, often
// another program's. A box the connect thread shows is itself the active
// window, as a window a person must answer is.
#include "tests/person/host_standin_road.h"
#include "tests/road/road_session.h"

#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using persontest::HostStandInRoad;
using persontest::Person;

TEST_F(HostStandInRoad, AfterTheConnectingDialogTheHostTakesKeys) {
#ifdef _WIN32
    ASSERT_NO_FATAL_FAILURE(StartDemoSession());
    ExpectHostTakesKeys("the Connecting dialog", "host_after_connecting.png");
    EXPECT_EQ(host_->EndTargetSession(), S_OK);
#endif
}

TEST_F(HostStandInRoad, AfterTheConfigurationSheetOpenedByKeysTheHostTakesKeys) {
#ifdef _WIN32
    ASSERT_NO_FATAL_FAILURE(StartDemoSession());
    WithPerson([&](Person& me) {
        // The Configuration sheet; Enter is its OK.
        const HWND sheet = OpenConfigurationByKeys(me);
        if (!Person::Within([&] { return me.IsActive(sheet); })) {
            me.Fail("the Configuration sheet is not the active window");
        }
        me.PressKeys({VK_RETURN});
        me.WaitUntilGone(sheet);
    });
    ExpectHostTakesKeys("the Configuration sheet", "host_after_configuration.png");
    EXPECT_EQ(host_->EndTargetSession(), S_OK);
#endif
}

TEST_F(HostStandInRoad, AfterTheEmulatorSettingWizardTheHostTakesKeys) {
#ifdef _WIN32
    // A new session: the wizard asks for the device; the person leaves it
    // with Escape.
    host_->Services().DeviceDescription().SetDescription(roadtest::kDemoDescription);
    bool wizardActive = false;
    Person person([&](Person& me) {
        const HWND sheet = me.WaitForWindow("Emulator Setting");
        me.WaitForPageWith(sheet, res_id::kMcuGroup);
        wizardActive = Person::Within([&] { return me.IsActive(sheet); });
        me.PressKeys({VK_ESCAPE});
        me.WaitUntilGone(sheet);
    });
    EXPECT_TRUE(FAILED(host_->StartTargetSession())) << "no device was chosen";
    person.Join();
    EXPECT_TRUE(person.Failures().empty()) << person.Failures().front();
    EXPECT_TRUE(wizardActive);
    ExpectHostTakesKeys("the Emulator Setting wizard", "host_after_wizard.png");
#endif
}

TEST_F(HostStandInRoad, ABoxOfTheConnectThreadIsActiveAndAfterItTheHostTakesKeys) {
#ifdef _WIN32
    // The target resets under the firmware's start: the boot fails, and the
    // connect thread says so in a box owned by the Connecting dialog.
    ASSERT_EQ(emulator_.control.injectFault(Q3V_SIM_FAULT_TARGET_RESET, 0, 100), Q3V_SIM_OK);
    ASSERT_NO_FATAL_FAILURE(HoldSelection());
    bool boxActive = false;
    Person person([&](Person& me) {
        const HWND box = me.WaitForBox("Boot failed !");
        boxActive = Person::Within([&] { return me.IsActive(box); });
        me.Screenshot(box, Screenshot("connect_thread_box.png"));
        if (boxActive) {
            me.PressKeys({VK_RETURN});
        } else {
            me.Click(box, IDOK);  // a box that does not take the keys is clicked
        }
        me.WaitUntilGone(box);
    });
    EXPECT_TRUE(FAILED(host_->StartTargetSession()));
    person.Join();
    EXPECT_TRUE(person.Failures().empty()) << person.Failures().front();
    EXPECT_TRUE(boxActive) << "the box the person must answer is the active window";
    ExpectHostTakesKeys("a box of the connect thread and the Connecting dialog", "host_after_connect_box.png");
#endif
}

}  // namespace
