// The Driver Details dialog as the connect thread shows it when the driver
// must be chosen: it shows the driver's whole configuration text (the
// simulated emulator's is one long word of "key=value;" pairs), it and the
// box before it are the active windows, and once the connect is done the
// host takes the person's keys again.
#include "tests/person/host_standin_road.h"

#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using persontest::HostStandInRoad;
using persontest::Person;

#ifdef _WIN32
std::string ClassOf(HWND window) {
    char name[32] = "";
    ::GetClassNameA(window, name, sizeof(name));
    return name;
}

// Why the control does not show all of its text to a person, or empty when
// it does: a static text must fit its words into its lines and its lines
// into its height; a field must wrap its lines, and show them all or let
// them be scrolled to.
std::string WhyNotWhole(HWND control, const std::string& text) {
    RECT client{};
    ::GetClientRect(control, &client);
    const auto style = static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE));
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    const HDC context = ::GetDC(control);
    const HGDIOBJ previous = ::SelectObject(context, font);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(context, &metrics);
    RECT needed = client;
    ::DrawTextA(context, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(context, previous);
    ::ReleaseDC(control, context);
    const std::string kind = ClassOf(control);
    if (_stricmp(kind.c_str(), "Static") == 0) {
        if (needed.right > client.right) {
            return "a static text whose word is " + std::to_string(needed.right) + " pixels wide in a line of " +
                   std::to_string(client.right);
        }
        if (needed.bottom > client.bottom) {
            return "a static text of " + std::to_string(needed.bottom) + " pixels in a height of " +
                   std::to_string(client.bottom);
        }
        return {};
    }
    if (_stricmp(kind.c_str(), "Edit") != 0) {
        return "a control of the class " + kind;
    }
    if ((style & ES_MULTILINE) == 0 || (style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0) {
        return "a field that does not wrap its text";
    }
    const auto lines = static_cast<LONG>(::SendMessageA(control, EM_GETLINECOUNT, 0, 0));
    if (lines * metrics.tmHeight > client.bottom && (style & WS_VSCROLL) == 0) {
        return "a field of " + std::to_string(lines) + " lines that shows fewer and cannot be scrolled";
    }
    return {};
}
#endif

TEST_F(HostStandInRoad, DriverDetailsShowsTheWholeConfigurationAndAfterItTheHostTakesKeys) {
#ifdef _WIN32
    // The driver offers two channels: the connect thread asks the person to
    // choose, in Driver Details, owned by the Connecting dialog.
    ASSERT_EQ(emulator_.control.configure("channels=2"), Q3V_SIM_OK);
    ASSERT_NO_FATAL_FAILURE(HoldSelection());
    const std::string configuration = emulator_.driver.getConfiguration();
    bool boxActive = false;
    bool detailsActive = false;
    Person person([&](Person& me) {
        const HWND box = me.WaitForBox("Please choose driver.");
        boxActive = Person::Within([&] { return me.IsActive(box); });
        me.Click(box, IDOK);
        const HWND details = me.WaitForWindow("Driver Details");
        detailsActive = Person::Within([&] { return me.IsActive(details); });
        const HWND text = me.Control(details, res_id::kDriverConfigurationText);
        if (me.Text(details, res_id::kDriverConfigurationText) != configuration) {
            me.Fail("Driver Details shows \"" + me.Text(details, res_id::kDriverConfigurationText) +
                    "\", not the driver's configuration \"" + configuration + "\"");
        }
        if (const std::string why = WhyNotWhole(text, configuration); !why.empty()) {
            me.Fail("the configuration text is cut off: " + why);
        }
        me.Screenshot(details, Screenshot("driver_details.png"));
        me.Click(details, IDOK);  // Close
        me.WaitUntilGone(details);
    });
    EXPECT_EQ(host_->StartTargetSession(), S_OK);
    person.Join();
    for (const std::string& failure : person.Failures()) {
        ADD_FAILURE() << failure;
    }
    EXPECT_TRUE(boxActive) << "the connect thread's box is the active window";
    EXPECT_TRUE(detailsActive) << "Driver Details is the active window";
    ExpectHostTakesKeys("Driver Details of the connect thread and the Connecting dialog",
                        "host_after_driver_details.png");
    EXPECT_EQ(host_->EndTargetSession(), S_OK);
#endif
}

}  // namespace
