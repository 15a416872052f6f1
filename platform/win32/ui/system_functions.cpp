// The system backend's own functions (Q3V_SYSTEM_OWN_FUNCTIONS): the
// system's, except that a UI driver a test installed answers for the person
// (boxes, popup menus, keys) and is told of help, sounds and the shell; and
// that a window class nobody registered is the layer's generic window.
#include "platform/ui.h"
#include "platform/win32/ui/system_windows.h"
#include "platform/window_system.h"

#include <string>
#include <vector>

namespace {

// A null text becomes empty, so a driver's request never holds a null string.
std::string Text(LPCSTR text) {
    return text != nullptr ? text : "";
}

// The layer's generic window: a class of the system's default handling, the
// layer's module's own (another module's copy of the layer has its own, and
// a class shared across modules would outlive the module that made it).
constexpr char kGenericClass[] = "Q3vWnd";

// The generic window handles every message the system's default way.
LRESULT CALLBACK GenericProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The class is registered once, on the first call, with the layer's module as its instance. A
// window of this class must therefore be created with that instance, as SystemCreateWindowExA
// does.
const char* GenericClass() {
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &GenericProcedure;
        windowClass.hInstance = platform::win32ui::LayerInstance();
        windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
        // A system colour index plus one is how a class names a system colour as its background
        // brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        windowClass.lpszClassName = kGenericClass;
        return ::RegisterClassExA(&windowClass) != 0;
    }();
    static_cast<void>(registered);  // a failed registration shows as the window's failed creation
    return kGenericClass;
}

// A class counts as registered if the given instance has it, or failing that, if it is found with
// a null instance.
bool IsRegistered(LPCSTR className, HINSTANCE instance) {
    WNDCLASSEXA found{};
    found.cbSize = sizeof(found);
    return ::GetClassInfoExA(instance, className, &found) != FALSE ||
           ::GetClassInfoExA(nullptr, className, &found) != FALSE;
}

// Builds a nested view of a menu. A submenu item carries its children and no id, and a separator
// carries no text and no id. An item whose information cannot be read is skipped, so the view may
// be shorter than the count. An error count of -1 gives an empty view. Texts longer than the
// 255-character buffer are cut.
std::vector<platform::MenuItemView> ViewOfMenu(HMENU menu) {
    std::vector<platform::MenuItemView> items;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[256] = "";
        MENUITEMINFOA information{};
        information.cbSize = sizeof(information);
        information.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        information.dwTypeData = text;
        information.cch = sizeof(text);
        if (::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &information) == FALSE) {
            continue;
        }
        platform::MenuItemView item;
        item.separator = (information.fType & MFT_SEPARATOR) != 0;
        item.text = item.separator ? "" : text;
        item.grayed = (information.fState & MFS_DISABLED) != 0;
        item.checked = (information.fState & MFS_CHECKED) != 0;
        if (information.hSubMenu != nullptr) {
            item.items = ViewOfMenu(information.hSubMenu);
        } else if (!item.separator) {
            item.id = information.wID;
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

namespace platform {

// Unregistering fails when the class is not registered or windows of it remain; either way there
// is nothing more to do.
void ReleaseLayerWindowClass() {
    static_cast<void>(::UnregisterClassA(kGenericClass, win32ui::LayerInstance()));  // none, or windows left: nothing to do
}

}  // namespace platform

// With a driver, the driver's answer replaces the box, and a null caption becomes "Error" in the
// request. Without one, the real box runs while this thread shares the owner's thread's input, and
// the input is detached afterwards.
int SystemMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (platform::UiDriver* driver = platform::GetUiDriver()) {
        platform::MessageBoxRequest request;
        request.owner = owner;
        request.text = Text(text);
        request.caption = caption != nullptr ? caption : "Error";
        request.type = type;
        return driver->OnMessageBox(request);
    }
    const DWORD sharedInput = platform::win32ui::ShareInputWithOwner(owner);
    const int answer = RealMessageBoxA(owner, text, caption, type);
    platform::win32ui::DetachInput(sharedInput);
    return answer;
}

HWND SystemCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter) {
    platform::win32ui::EnsureCommonControls();
    // An atom (IS_INTRESOURCE) is passed on unchecked. Only a null class or a named class unknown
    // to both the instance and the null instance falls back to the generic window.
    if (className == nullptr || (!IS_INTRESOURCE(className) && !IsRegistered(className, instance))) {
        className = GenericClass();
        instance = platform::win32ui::LayerInstance();  // the class is found by its module
    }
    return RealCreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                               parameter);
}

// With a driver, the driver chooses instead of a person. A chosen id of 0 counts as dismissed.
// GetMenuState gives -1 for an id the menu lacks, which has the grayed bits set, so such an id
// also gives FALSE.
BOOL SystemTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
    platform::UiDriver* driver = platform::GetUiDriver();
    if (driver == nullptr) {
        return RealTrackPopupMenu(menu, flags, x, y, reserved, owner, rect);
    }
    platform::MenuRequest request;
    request.owner = owner;
    request.flags = flags;
    request.at = POINT{x, y};
    request.items = ViewOfMenu(menu);
    const UINT chosen = driver->OnPopupMenu(request);
    if (chosen == 0 || (::GetMenuState(menu, chosen, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0) {
        return FALSE;  // dismissed, or an item a person could not choose
    }
    // With TPM_RETURNCMD the id is returned. Otherwise WM_COMMAND is posted to the owner, so it
    // arrives after this call returns.
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(chosen);
    }
    ::PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

SHORT SystemGetKeyState(int virtualKey) {
    if (platform::UiDriver* driver = platform::GetUiDriver()) {
        // A driver reports only the key-down bit (0x8000). The toggle bit stays clear, so a toggle
        // key reads as off.
        return driver->IsKeyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
    }
    return RealGetKeyState(virtualKey);
}

// The driver hears of the beep, and the real beep still sounds.
BOOL SystemMessageBeep(UINT type) {
    if (platform::UiDriver* driver = platform::GetUiDriver()) {
        driver->OnBeep(type);
    }
    return RealMessageBeep(type);
}

// The driver is told of the help request, and the real help call still runs.
BOOL SystemWinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    if (platform::UiDriver* driver = platform::GetUiDriver()) {
        platform::HelpRequest request;
        request.kind = platform::HelpKind::WinHelp;
        request.window = window;
        request.file = Text(helpFile);
        request.command = command;
        request.data = data;
        driver->OnHelp(request);
    }
    return RealWinHelpA(window, helpFile, command, data);
}

// A null structure is not reported to the driver. With or without a driver, the real call still
// runs.
BOOL SystemShellExecuteExA(LPSHELLEXECUTEINFOA information) {
    platform::UiDriver* driver = platform::GetUiDriver();
    if (driver != nullptr && information != nullptr) {
        platform::ShellRequest request;
        request.window = information->hwnd;
        request.verb = Text(information->lpVerb);
        request.file = Text(information->lpFile);
        request.parameters = Text(information->lpParameters);
        request.directory = Text(information->lpDirectory);
        request.show = information->nShow;
        request.mask = information->fMask;
        driver->OnShellExecute(request);
    }
    return RealShellExecuteExA(information);
}
