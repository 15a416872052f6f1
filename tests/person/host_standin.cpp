#include "tests/person/host_standin.h"

#ifdef _WIN32

#include "sim/host/ui_registry.h"

#include <commctrl.h>

#include <vector>

namespace persontest {
namespace {

constexpr char kClassName[] = "Q3vHostStandIn";
// The Exit item's command; Procedure looks it up in the registry like any other, and
// DefWindowProcA gets it when no window is registered for it.
constexpr UINT kExitCommand = 57665;

void RegisterClassOnce() {
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        // The default procedure serves the messages sent while the window is being created, before
        // the constructor swaps in Procedure.
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        // A system colour is given as a brush by its index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassA(&windowClass) != 0;
    }();
    static_cast<void>(registered);  // a failure shows as a window not made
}

// Moves the top-level popups of a loaded menu into the menu bar.
void AppendPopups(HMENU bar, HMENU loaded) {
    // Item 0 is taken each time because removing it moves the rest up; the loop ends with the
    // loaded menu empty, so DestroyMenu frees only that shell. Items without a popup are dropped.
    // For example, a loaded menu of "&Tool" and "&Help" adds those two popups to the bar, in that
    // order.
    while (::GetMenuItemCount(loaded) > 0) {
        char text[128] = "";
        ::GetMenuStringA(loaded, 0, text, sizeof(text), MF_BYPOSITION);
        const HMENU popup = ::GetSubMenu(loaded, 0);
        ::RemoveMenu(loaded, 0, MF_BYPOSITION);  // the popup stays, now the bar's
        if (popup != nullptr) {
            ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
        }
    }
    ::DestroyMenu(loaded);
}

}  // namespace

HostStandIn::HostStandIn(const simhost::HostUiRegistry& registry) : registry_(registry) {
    RegisterClassOnce();
    // ICC_BAR_CLASSES registers the toolbar class that the toolbar created below needs.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    const HMENU bar = ::CreateMenu();
    const HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, kExitCommand, "E&xit");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    // The user data is set before the procedure is swapped, so Procedure finds the object from its
    // first message on.
    window_ = ::CreateWindowExA(0, kClassName, "Host stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 420,
                                nullptr, bar, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    // Made with no size; TB_AUTOSIZE in ShowRegistrations fits it to its buttons.
    // TB_BUTTONSTRUCTSIZE must come before any button is added.
    toolbar_ = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                                 0, 0, 0, 0, window_, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The view starts 40 pixels down, below the toolbar, and fills the rest of the client area as
    // it was at creation.
    RECT client{};
    ::GetClientRect(window_, &client);
    // The view paints only its own part: a window put over it stays seen.
    view_ = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "The host's view",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_MULTILINE | ES_READONLY, 0, 40, client.right,
                              client.bottom - 40, window_, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::UpdateWindow(window_);
}

// Destroying the top-level window also destroys its toolbar, its view and its menu bar.
HostStandIn::~HostStandIn() {
    ::DestroyWindow(window_);
}

bool HostStandIn::ShowRegistrations() {
    bool complete = true;
    const HMENU bar = MenuBar();
    for (const auto& [owner, entries] : registry_.Owners()) {
        for (const auto& [key, menu] : entries.menus) {
            // Menus with no module, or taken out, are skipped without counting as a failure.
            if (menu.instance == nullptr || menu.takenOut) {
                continue;
            }
            // The registry's key is used as the menu's resource id in the owner's module.
            const HMENU loaded = ::LoadMenuA(menu.instance, MAKEINTRESOURCEA(key));
            if (loaded == nullptr) {
                complete = false;
                continue;
            }
            AppendPopups(bar, loaded);
        }
        for (const simhost::UiToolbarEntry& toolbar : entries.toolbars) {
            std::vector<TBBUTTON> buttons;
            // The first pass only counts the buttons that get an image: a zero id is a separator.
            // For example, ids {100, 0, 101, 102} give three images, so a 48-pixel-wide bitmap
            // gives 16-pixel slices.
            for (const DWORD id : toolbar.buttons) {
                if (id != 0) {
                    buttons.push_back({});
                }
            }
            // The buttons' images are the bitmap's equal slices, one a button.
            const HBITMAP picture = ::LoadBitmapA(toolbar.instance, MAKEINTRESOURCEA(toolbar.toolbarId));
            BITMAP shape{};
            // A toolbar with no bitmap or no real buttons is skipped and makes the result false.
            if (picture == nullptr || buttons.empty() || ::GetObjectA(picture, sizeof(shape), &shape) == 0) {
                complete = false;
                continue;
            }
            ::SendMessageA(toolbar_, TB_SETBITMAPSIZE, 0,
                           MAKELPARAM(shape.bmWidth / static_cast<int>(buttons.size()), shape.bmHeight));
            // With no instance handle, the second field is taken as the bitmap's handle.
            TBADDBITMAP bitmap{nullptr, reinterpret_cast<UINT_PTR>(picture)};
            // The result is the toolbar's index of the first new image, or -1 when adding failed.
            const LRESULT first = ::SendMessageA(toolbar_, TB_ADDBITMAP, buttons.size(),
                                                 reinterpret_cast<LPARAM>(&bitmap));
            if (first < 0) {
                complete = false;
                continue;
            }
            // The second pass builds the real buttons. For example, with first 5 and ids {100, 0,
            // 101}, the buttons get images 5, then a separator, then 6.
            buttons.clear();
            int image = static_cast<int>(first);
            for (const DWORD id : toolbar.buttons) {
                TBBUTTON button{};
                button.idCommand = static_cast<int>(id);
                button.fsState = TBSTATE_ENABLED;
                button.fsStyle = id != 0 ? BTNS_BUTTON : BTNS_SEP;
                button.iBitmap = id != 0 ? image++ : 0;
                buttons.push_back(button);
            }
            ::SendMessageA(toolbar_, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        }
    }
    ::SendMessageA(toolbar_, TB_AUTOSIZE, 0, 0);
    ::DrawMenuBar(window_);
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return complete;
}

// done() is checked before each message, and the wait's 20 ms timeout brings the check back when
// no message comes.
void HostStandIn::RunUntil(const std::function<bool()>& done) {
    constexpr DWORD kLookEveryMs = 20;
    MSG message{};
    while (!done()) {
        // With nothing queued, the loop waits for input or the timeout, so it does not spin.
        if (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookEveryMs, QS_ALLINPUT);
            continue;
        }
        // A thread message has no window to dispatch to; it is kept for ThreadMessages() instead.
        if (message.hwnd == nullptr) {
            threadMessages_.push_back(message);
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

LRESULT CALLBACK HostStandIn::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HostStandIn*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // Only commands from the menu or an accelerator (lParam 0) or from the toolbar are forwarded.
    // Commands from other child controls fall through to the default procedure.
    if (message == WM_COMMAND && self != nullptr &&
        (lParam == 0 || reinterpret_cast<HWND>(lParam) == self->toolbar_)) {
        // The host sends a command to the window that registered it.
        if (const HWND target = self->registry_.WindowForCommand(LOWORD(wParam))) {
            // The notification code and lParam are sent as zero, as a menu command, and the
            // target's result is returned.
            return ::SendMessageA(target, WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
        }
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace persontest

#endif  // _WIN32
