// The product's plug-in in a host that is a plain Windows program (the
// stand-in: no class library of its own, as the real host), installed from
// the product folder with the simulated emulator's driver module beside it.
// The plug-in finds the host's main window itself and runs its dialogs,
// sheets and boxes on the system's windows with no UI driver; a person on a
// thread of their own uses them. Pictures are kept in the build folder
// (screenshots/).
#pragma once

#include "tests/person/host_standin.h"
#include "tests/person/person.h"

#include "sim/host/sim_host.h"
#include "tests/emulator/sim_emulator.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace persontest {

class HostStandInRoad : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

#ifdef _WIN32
    // A target session on the demo device, from a session that holds its
    // selection: the connect asks nothing.
    void StartDemoSession();
    // A session that holds the demo device's selection: no sheet before the
    // connect.
    void HoldSelection();
    // The windows whose parent is the window.
    static std::vector<HWND> ChildrenOf(HWND parent);
    // " (gray)" for a grayed menu item, as the road tests show items.
    static std::string Gray(HMENU menu, int position);
    // Where a screenshot of the name is kept (the build folder's
    // screenshots/).
    static std::string Screenshot(const char* name);
    // The menu-bar position and text of the popup holding the command.
    static int PopupHolding(HMENU bar, UINT command, std::string& text);
    // The person's steps while the host's thread runs its message loop, as
    // the host does while a person uses it; their failures are the test's.
    void WithPerson(const std::function<void(Person&)>& steps);
    // The person opens the Configuration sheet by its keys (Alt+S, E, S:
    // Setup, Emulator, System...) and waits for its first page.
    HWND OpenConfigurationByKeys(Person& me) const;
    // After a window of the plug-in has closed: the host's main window is the
    // active and the foreground window, and the person's Alt+F opens its
    // File menu (kept as a picture of the name).
    void ExpectHostTakesKeys(const std::string& after, const char* screenshot);
#endif

    testing_support::TempFolder session_;
    testing_support::TempFolder folder_;
    emutest::SimModule emulator_;
    std::unique_ptr<simhost::SimHost> host_;
#ifdef _WIN32
    std::unique_ptr<HostStandIn> standIn_;
#endif
};

}  // namespace persontest
