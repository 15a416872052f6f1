// A host that unloads the plug-in and loads it again, as the real host does
// when a person closes and opens a workspace: the plug-in's window class is
// its module's own and goes with the module, so the second module, loaded
// at another address, makes its windows with its own class (a class left
// behind would lead the first window into the freed image).
#include "tests/person/host_standin_road.h"
#include "tests/road/road_session.h"

#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using persontest::HostStandInRoad;
using persontest::Person;

#ifdef _WIN32
using persontest::HostStandIn;

// The window class of the plug-in's windows that name no class of their own.
constexpr char kGenericClass[] = "Q3vWnd";

std::vector<HWND> RegisteredWindows(simhost::SimHost& host) {
    std::vector<HWND> windows;
    for (const auto& [owner, entries] : host.Services().UiRegistry().Owners()) {
        windows.insert(windows.end(), entries.windows.begin(), entries.windows.end());
    }
    return windows;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof(name));
    return name;
}

DWORD ImageSize(HMODULE module) {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew)->OptionalHeader.SizeOfImage;
}
#endif

TEST_F(HostStandInRoad, AFreedPluginLeavesNoWindowClassAndASecondLoadMakesItsWindows) {
#ifdef _WIN32
    const HMODULE first = host_->Module();
    const std::vector<HWND> windows = RegisteredWindows(*host_);
    ASSERT_FALSE(windows.empty()) << "the plug-in's container window";
    ASSERT_EQ(ClassOf(windows.front()), kGenericClass);
    WNDCLASSEXA found{};
    found.cbSize = sizeof(found);
    ASSERT_TRUE(::GetClassInfoExA(first, kGenericClass, &found));

    const std::string path = folder_.Windows("installed\\Q3vVk3.dll");
    const DWORD size = ImageSize(first);
    host_->Unload();
    standIn_.reset();
    ASSERT_EQ(::GetModuleHandleA(path.c_str()), nullptr) << "the module is unloaded";
    EXPECT_FALSE(::GetClassInfoExA(first, kGenericClass, &found)) << "no class of its name is left";
    // The freed image's addresses are taken, so the second load lies elsewhere.
    void* const taken = ::VirtualAlloc(first, size, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(taken, nullptr);

    simhost::SimHost again(path);
    standIn_ = std::make_unique<HostStandIn>(again.Services().UiRegistry());
    ASSERT_NO_FATAL_FAILURE(roadtest::AttachPlugin(again));
    ASSERT_NE(again.Module(), first);
    const std::vector<HWND> made = RegisteredWindows(again);
    ASSERT_FALSE(made.empty()) << "the second module made its container window";
    for (const HWND window : made) {
        EXPECT_TRUE(::IsWindow(window));
        EXPECT_EQ(::GetParent(window), standIn_->Window());
        EXPECT_EQ(reinterpret_cast<HMODULE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE)), again.Module());
    }
    ASSERT_TRUE(standIn_->ShowRegistrations());
    std::string item;
    ASSERT_GE(PopupHolding(standIn_->MenuBar(), res_id::kCmdSystemSetup, item), 1);
    // The person sees the second module's menu in the host and opens it.
    WithPerson([&](Person& me) {
        me.PressKeysOn(standIn_->Window(), {VK_MENU, 'S'});
        const HWND menu = me.WaitForMenu();
        me.Screenshot(standIn_->Window(), Screenshot("plugin_loaded_again.png"));
        ::EndMenu();
        me.WaitUntilGone(menu);
    });
    again.Unload();
    standIn_.reset();
    ::VirtualFree(taken, 0, MEM_RELEASE);
#endif
}

}  // namespace
