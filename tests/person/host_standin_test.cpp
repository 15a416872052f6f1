// The product's plug-in in a host that is a plain Windows program (the
// stand-in: no class library of its own, as the real host): the plug-in
// finds the host's main window itself, registers its menu and toolbar from
// its own compiled resources, and a command from the host's menu bar opens
// its sheet on the system's windows. Pictures of the stand-in with the
// plug-in's menu open and of the sheet are kept in the build folder
// (screenshots/).
#include "tests/person/host_standin_road.h"

#include "platform/resources.h"
#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <commctrl.h>
#endif

namespace {

using persontest::HostStandInRoad;

#ifdef _WIN32
// The pixels of a bitmap as 32-bit colours, top-down.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}
#endif

TEST_F(HostStandInRoad, ThePluginsWindowsAreChildrenOfTheHostsMainWindow) {
#ifdef _WIN32
    const auto owners = host_->Services().UiRegistry().Owners();
    std::vector<HWND> windows;
    for (const auto& [owner, entries] : owners) {
        windows.insert(windows.end(), entries.windows.begin(), entries.windows.end());
    }
    ASSERT_FALSE(windows.empty()) << "the plug-in registered its container window";
    for (const HWND window : windows) {
        EXPECT_EQ(::GetParent(window), standIn_->Window()) << "an invisible child of the host's main window";
        EXPECT_FALSE(::IsWindowVisible(window));
    }
#endif
}

TEST_F(HostStandInRoad, ShowsThePluginsMenuAndToolbarFromItsOwnResources) {
#ifdef _WIN32
    const HMENU bar = standIn_->MenuBar();
    std::string item;
    const int popup = PopupHolding(bar, res_id::kCmdSystemSetup, item);
    ASSERT_GE(popup, 1) << "the plug-in's menu beside the host's own";
    EXPECT_EQ(item, "&System...");

    // The toolbar: the plug-in's buttons, their picture the bitmap of the
    // plug-in's module, and their tips from its string table.
    const HWND toolbar = standIn_->Toolbar();
    HINSTANCE instance = nullptr;
    UINT bitmapId = 0;
    std::vector<DWORD> registered;
    for (const auto& [owner, entries] : host_->Services().UiRegistry().Owners()) {
        for (const simhost::UiToolbarEntry& entry : entries.toolbars) {
            instance = entry.instance;
            bitmapId = entry.toolbarId;
            registered = entry.buttons;
        }
    }
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(::SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), static_cast<LRESULT>(registered.size()));
    for (std::size_t index = 0; index < registered.size(); ++index) {
        TBBUTTON button{};
        ::SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(static_cast<DWORD>(button.idCommand), registered[index]);
    }
    EXPECT_NE(::SendMessageA(toolbar, TB_COMMANDTOINDEX, res_id::kCmdSystemSetup, 0), -1);

    const HBITMAP resource = ::LoadBitmapA(instance, MAKEINTRESOURCEA(bitmapId));
    ASSERT_NE(resource, nullptr) << "the toolbar bitmap compiled into the plug-in's module";
    BITMAP shape{};
    ::GetObjectA(resource, sizeof(shape), &shape);
    const auto images = reinterpret_cast<HIMAGELIST>(::SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    IMAGEINFO first{};
    ASSERT_TRUE(ImageList_GetImageInfo(images, 0, &first));
    const int width = first.rcImage.right - first.rcImage.left;
    const int height = first.rcImage.bottom - first.rcImage.top;
    ASSERT_EQ(height, shape.bmHeight);
    const std::vector<std::uint32_t> shown = Pixels(first.hbmImage, ::ImageList_GetImageCount(images) * width, height);
    const std::vector<std::uint32_t> source = Pixels(resource, shape.bmWidth, shape.bmHeight);
    std::size_t same = 0;
    std::size_t compared = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < std::min<int>(width * static_cast<int>(registered.size()), shape.bmWidth); ++x) {
            ++compared;
            same += (shown[static_cast<std::size_t>(y) * ::ImageList_GetImageCount(images) * width + x] & 0xFFFFFF) ==
                    (source[static_cast<std::size_t>(y) * shape.bmWidth + x] & 0xFFFFFF);
        }
    }
    EXPECT_GT(compared, 0u);
    EXPECT_EQ(same, compared) << "the buttons show the plug-in's bitmap";
    ::DeleteObject(resource);

    // The plug-in's strings come from its own compiled string table, read
    // by the system on its module.
    char tip[256] = "";
    ASSERT_GT(::LoadStringA(instance, res_id::kCmdSystemSetup, tip, sizeof(tip)), 0);
    EXPECT_STREQ(tip, platform::FindStringResource(instance, res_id::kCmdSystemSetup));

    // The plug-in's menu open in the host's menu bar, the stand-in above and
    // away from the other test programs' windows on the display (which open
    // near its top left corner) for its picture.
    ::SetWindowPos(standIn_->Window(), HWND_TOPMOST, 630, 590, 0, 0, SWP_NOSIZE);
    RECT place{};
    ASSERT_TRUE(::GetMenuItemRect(standIn_->Window(), bar, static_cast<UINT>(popup), &place));
    std::atomic<bool> seen = false;
    std::atomic<bool> opening = true;  // the loop below may open the menu again
    persontest::Person person([&](persontest::Person& me) {
        me.WaitForMenu();
        me.Screenshot(standIn_->Window(), Screenshot("host_standin_menu.png"));
        seen = true;
        // The process's open menu, as a click elsewhere closes it; again
        // until the loop below has ended: a menu the person saw may have
        // closed meanwhile (another program took the foreground), and one
        // opened again after a single close would stay open for good.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (opening && std::chrono::steady_clock::now() < until) {
            ::EndMenu();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // A popup menu opens only for the foreground window, which another
    // test program on the display may hold a moment: the menu is opened
    // again until the person has seen it.
    for (int attempt = 0; attempt < 50 && !seen && !person.Finished(); ++attempt) {
        ::SetForegroundWindow(standIn_->Window());
        ::TrackPopupMenu(::GetSubMenu(bar, popup), TPM_LEFTALIGN | TPM_TOPALIGN, place.left, place.bottom, 0,
                         standIn_->Window(), nullptr);
    }
    opening = false;
    person.Join();
    EXPECT_TRUE(person.Failures().empty()) << person.Failures().front();
#endif
}

TEST_F(HostStandInRoad, TheMenuCommandOpensTheConfigurationSheet) {
#ifdef _WIN32
    ASSERT_NO_FATAL_FAILURE(StartDemoSession());
    std::string item;
    ASSERT_GE(PopupHolding(standIn_->MenuBar(), res_id::kCmdSystemSetup, item), 1);
    persontest::Person person([&](persontest::Person& me) {
        const HWND sheet = me.WaitForWindow("Configuration");
        me.WaitForPageWith(sheet, res_id::kEmulationMode);
        me.Screenshot(sheet, Screenshot("host_standin_configuration.png"));
        me.PressSheetButton(sheet, PSBTN_CANCEL);
        me.WaitUntilGone(sheet);
    });
    // What choosing the item does: the menu bar's command to the host's
    // window, which sends it to the plug-in's.
    ::SendMessageA(standIn_->Window(), WM_COMMAND, MAKEWPARAM(res_id::kCmdSystemSetup, 0), 0);
    person.Join();
    EXPECT_TRUE(person.Failures().empty()) << person.Failures().front();
    EXPECT_EQ(host_->EndTargetSession(), S_OK);
#endif
}

TEST_F(HostStandInRoad, AContextClickInTheEventColumnOpensTheSystemsChannelMenu) {
#ifdef _WIN32
    const std::vector<HWND> before = ChildrenOf(standIn_->Window());
    ASSERT_NO_FATAL_FAILURE(StartDemoSession());
    // The session's channel-menu window: a new hidden child of the host's
    // main window.
    std::vector<HWND> added;
    for (const HWND child : ChildrenOf(standIn_->Window())) {
        if (std::find(before.begin(), before.end(), child) == before.end()) {
            added.push_back(child);
        }
    }
    ASSERT_EQ(added.size(), 1u) << "the event columns' window";
    const HWND channelWindow = added.front();
    EXPECT_EQ(::GetWindowLongA(channelWindow, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), static_cast<LONG>(WS_CHILD));

    simhost::HostViewColumnService& source = host_->Services().SourceColumns();
    const std::optional<simhost::ColumnRecord> column = source.ColumnTitled("Event");
    ASSERT_TRUE(column.has_value()) << "the demo device's column in the source views";
    constexpr char kView[] = "C:\\Vk3Demo\\Vk3Demo.c";
    source.OpenView(kView);

    // The menu opens where the person clicked: over the stand-in, placed
    // away from the other test programs' windows on the display for its
    // picture.
    ::SetWindowPos(standIn_->Window(), HWND_TOPMOST, 630, 590, 0, 0, SWP_NOSIZE);
    RECT area{};
    ASSERT_TRUE(::GetWindowRect(standIn_->Window(), &area));
    std::vector<std::string> shown;
    persontest::Person person([&](persontest::Person& me) {
        const HWND menuWindow = me.WaitForMenu();
        if (menuWindow == nullptr) {
            return;
        }
        // The menu the window shows, read through the system's functions.
        const auto menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        for (int index = 0; index < ::GetMenuItemCount(menu); ++index) {
            char text[64] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(index), text, sizeof(text), MF_BYPOSITION);
            std::string line = text + Gray(menu, index) + ":";
            const HMENU channel = ::GetSubMenu(menu, index);
            for (int item = 0; channel != nullptr && item < ::GetMenuItemCount(channel); ++item) {
                ::GetMenuStringA(channel, static_cast<UINT>(item), text, sizeof(text), MF_BYPOSITION);
                line += std::string(" ") + text + Gray(channel, item) + ",";
            }
            line.pop_back();
            shown.push_back(line);
        }
        me.Screenshot(standIn_->Window(), Screenshot("channel_menu.png"));
        ::EndMenu();  // the process's open menu, as a click elsewhere closes it
        me.WaitUntilGone(menuWindow);
    });
    // A context click on line 5 (code at C010): the column's window shows the
    // channel menu until it is closed.
    constexpr DWORD kContextClick = 0x4;
    EXPECT_EQ(source.Click(column->id, kView, 5, kContextClick, area.left + 120, area.top + 100), 0);
    person.Join();
    EXPECT_TRUE(person.Failures().empty()) << person.Failures().front();
    // Until the host's break list names its kinds, every channel is grayed.
    EXPECT_EQ(shown, (std::vector<std::string>{"&BC 1 (gray): &Add, &Edit ... (gray), &Remove (gray)",
                                               "B&C 2 (gray): &Add, &Edit ... (gray), &Remove (gray)"}));

    EXPECT_EQ(host_->EndTargetSession(), S_OK);
    EXPECT_FALSE(::IsWindow(channelWindow)) << "gone with the session";
#endif
}

}  // namespace
