// A child window of the class library given an owner, as the plug-in's
// instance-data controls are given theirs when the host makes them: the
// owner is the object's to know, and the window stays where the person sees
// it, a child inside its parent. (The system takes a new "parent" field of a
// child window as a new parent.)
#include "tests/person/host_standin_road.h"

#include "platform/afx.h"

#include <gtest/gtest.h>

namespace {

using persontest::HostStandInRoad;
using persontest::Person;

TEST_F(HostStandInRoad, AChildWindowGivenAnOwnerStaysInItsParent) {
#ifdef _WIN32
    const HWND host = standIn_->Window();
    CWnd control;
    ASSERT_TRUE(control.CreateEx(WS_EX_CLIENTEDGE, "STATIC", "A child with an owner",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_CENTER | SS_NOTIFY, CRect(160, 120, 460, 180),
                                 CWnd::FromHandle(host), 0x4242));
    ::SetWindowPos(control.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const HWND toolbar = standIn_->Toolbar();
    for (const HWND owner : {HWND{nullptr}, toolbar}) {
        control.SetOwner(CWnd::FromHandle(owner));
        EXPECT_EQ(::GetParent(control.GetSafeHwnd()), host) << "a child of the host's window still";
        EXPECT_EQ(::GetAncestor(control.GetSafeHwnd(), GA_ROOT), host);
        EXPECT_EQ(::GetWindow(control.GetSafeHwnd(), GW_OWNER), nullptr) << "a child has no owner of the system's";
        EXPECT_EQ(control.GetOwner()->GetSafeHwnd(), owner != nullptr ? owner : host)
            << "the owner given, or the parent when none was";
    }
    WithPerson([&](Person& me) {
        // Where the person looks: the control inside the host's window.
        RECT place{};
        ::GetWindowRect(control.GetSafeHwnd(), &place);
        const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        if (::WindowFromPoint(middle) != control.GetSafeHwnd()) {
            me.Fail("the person does not see the control where it is");
        }
        me.Screenshot(host, Screenshot("child_with_owner.png"));
    });
    control.DestroyWindow();
#endif
}

}  // namespace
