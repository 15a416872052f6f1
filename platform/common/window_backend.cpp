/*
 * Holds the shared helpers behind the window-system interface: ending a modal window's run,
 * choosing which implementation serves, mapping class names to control kinds, mapping kinds to
 * temporary class-library objects, and finding a child window's parent. Kind lookup runs from name
 * to kind to object: KindOf reads the class name, KindOfClass matches it against a fixed table,
 * and MakeTemporary builds the object for the kind found.
 */
#include "platform/common/window_backend.h"

#include "platform/afx_controls.h"
#include "platform/crt_strings.h"
#include "platform/window_system.h"

namespace platform::wnd {

void EndModalWindow(HWND window, HWND owner, bool enableOwner) {
    if (enableOwner) {
        ::EnableWindow(owner, TRUE);
    }
    const HWND active = ::GetActiveWindow();
    // The run counts as having had the activation when the window itself or any descendant is
    // active; otherwise activation stays where it is.
    const bool hadActivation =
        window != nullptr && active != nullptr && (active == window || ::IsChild(window, active) != FALSE);
    // An owner on another thread is not this thread's to activate: it is
    // brought to the foreground, as the system's own dialogs hand it back.
    if (owner != nullptr && hadActivation && ::SetActiveWindow(owner) == nullptr) {
        ::SetForegroundWindow(owner);
    }
    // IsWindow skips a window that was already destroyed during its run, so DestroyWindow is only
    // reached for a live handle.
    if (window != nullptr && ::IsWindow(window) != FALSE) {
        ::DestroyWindow(window);
    }
}

WindowBackend& Backend() {
#ifdef _WIN32
    // Only the Windows build has a choice, and HeadlessWindows makes it; without _WIN32 the
    // headless system is the only backend.
    if (!HeadlessWindows()) {
        return SystemBackend();
    }
#endif
    return HeadlessBackend();
}

ControlKind KindOfClass(const char* className) {
    struct Name {
        const char* name;
        ControlKind kind;
    };
    // Matching uses _stricmp, so it ignores case: "button" and "BUTTON" both give Button. No entry
    // yields Desktop or Generic.
    static constexpr Name kNames[] = {
        {"#32770", ControlKind::Dialog},
        {"Button", ControlKind::Button},
        {"Edit", ControlKind::Edit},
        {"Static", ControlKind::Static},
        {"ComboBox", ControlKind::ComboBox},
        {"ListBox", ControlKind::ListBox},
        {"SysListView32", ControlKind::ListView},
        {"SysTreeView32", ControlKind::TreeView},
        {"msctls_updown32", ControlKind::UpDown},
        {"msctls_progress32", ControlKind::Progress},
        {"SysAnimate32", ControlKind::Animate},
        {"msctls_statusbar32", ControlKind::StatusBar},
    };
    // A null name gives Generic and is never passed to _stricmp.
    if (className == nullptr) {
        return ControlKind::Generic;
    }
    for (const Name& each : kNames) {
        if (_stricmp(each.name, className) == 0) {
            return each.kind;
        }
    }
    return ControlKind::Generic;
}

ControlKind KindOf(HWND window) {
    // 64 bytes holds every name in the table; GetClassNameA answers 0 on failure, which also gives
    // Generic.
    char name[64] = "";
    if (window == nullptr || ::GetClassNameA(window, name, static_cast<int>(sizeof(name))) == 0) {
        return ControlKind::Generic;
    }
    return KindOfClass(name);
}

std::unique_ptr<CWnd> MakeTemporary(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return std::make_unique<CButton>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::Static:
        return std::make_unique<CStatic>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::ListBox:
        return std::make_unique<CListBox>();
    case ControlKind::ListView:
        return std::make_unique<CListCtrl>();
    case ControlKind::TreeView:
        return std::make_unique<CTreeCtrl>();
    case ControlKind::UpDown:
        return std::make_unique<CSpinButtonCtrl>();
    case ControlKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case ControlKind::Animate:
        return std::make_unique<CAnimateCtrl>();
    // Dialog, StatusBar, Desktop and Generic have no dedicated class here and get a plain CWnd.
    default:
        return std::make_unique<CWnd>();
    }
}

HWND ParentOf(HWND window) {
    // Only WS_CHILD windows report a parent; for a top-level window GetParent would answer its
    // owner, which must not be mistaken for a parent.
    if (window == nullptr || (static_cast<DWORD>(::GetWindowLongA(window, GWL_STYLE)) & WS_CHILD) == 0) {
        return nullptr;
    }
    return ::GetParent(window);
}

}  // namespace platform::wnd
