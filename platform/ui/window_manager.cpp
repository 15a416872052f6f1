/*
 * Keeps the headless window system's window records consistent over their life: creation from
 * parameters or from a dialog template, destruction of whole subtrees, focus, activation,
 * visibility, enabling and placement. Records live in a shared table whose fields are mostly read
 * and changed under TableMutex, while window procedures are called with the lock released, so a
 * procedure can call back into these functions. A dialog is built as its window, then its
 * controls, then WM_INITDIALOG; RunModal shows it and runs the thread's queue until MarkEnded or
 * destruction ends it, and both wake the queue so the loop checks again.
 */
#include "platform/ui/window_manager.h"

#include "platform/afx_wnd.h"
#include "platform/ui/controls.h"
#include "platform/ui/dispatch.h"
#include "platform/ui_dialog.h"

#include <algorithm>

namespace platform::ui {
namespace {

// The controls of a child's subtree, the child first.
void CollectSubtree(HWND window, std::vector<HWND>& windows) {
    // Pre-order: the window itself, then each child's subtree, so the list holds every window the
    // destruction will reach.
    windows.push_back(window);
    for (HWND child : ChildrenOf(window)) {
        CollectSubtree(child, windows);
    }
}

// WM_DESTROY goes to the parent first, then to the children; destroying is set before the message,
// so a DestroyWindowTree call made from inside the handler returns early instead of starting over.
void SendDestroy(HWND window) {
    if (const auto record = FindWindowRecord(window)) {
        std::lock_guard lock(TableMutex());
        record->destroying = true;
    }
    CallProcedure(window, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(window)) {
        SendDestroy(child);
    }
}

// WM_NCDESTROY goes to the children first, so each record is removed only after everything beneath
// it, and a parent's record still stands while its children receive the message.
void SendNcDestroy(HWND window) {
    for (HWND child : ChildrenOf(window)) {
        SendNcDestroy(child);
    }
    CallProcedure(window, WM_NCDESTROY, 0, 0);
    RemoveWindowRecord(window);
}

}  // namespace

HWND CreateWindowFor(CWnd* object, const CreateParameters& parameters) {
    const WindowClass& windowClass = ClassByName(parameters.className);
    auto record = std::make_shared<Window>();
    record->kind = windowClass.kind;
    // An empty class name selects ClassByName's generic class and is stored as AfxWnd.
    record->className = parameters.className.empty() ? "AfxWnd" : parameters.className;
    record->classProcedure = windowClass.procedure;
    record->style = parameters.style;
    record->exStyle = parameters.exStyle;
    record->text = parameters.text;
    record->rect = parameters.rect;
    // The window belongs to the creating thread's queue; later focus, activation and destruction
    // checks compare against it.
    record->queue = CurrentQueue();
    // WS_CHILD decides how parent is read: for a child it is the parent and the id is kept,
    // otherwise it is the owner. A handle without a record fails in either case.
    if ((parameters.style & WS_CHILD) != 0) {
        if (FindWindowRecord(parameters.parent) == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);  // a child needs a parent that exists
            return nullptr;
        }
        record->parent = parameters.parent;
        record->id = parameters.id;
    } else if (parameters.parent != nullptr) {
        if (FindWindowRecord(parameters.parent) == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        record->owner = parameters.parent;
    }
    if (windowClass.kind == WindowKind::Dialog) {
        record->dialog = std::make_unique<DialogState>();
    }
    // The record enters the table here; control state is made afterwards because makeState
    // receives the new handle.
    const HWND window = AddWindowRecord(record);
    if (windowClass.makeState != nullptr) {
        record->control = windowClass.makeState(window, parameters);
    }
    // The object is attached before WM_NCCREATE, so its handling sees the first message, as the
    // interface requires.
    if (object != nullptr) {
        {
            std::lock_guard lock(TableMutex());
            record->object = object;
        }
        object->m_hWnd = window;
    }
    CREATESTRUCTA create{};
    create.lpCreateParams = parameters.parameter;
    create.hInstance = parameters.instance;
    create.hwndParent = parameters.parent;
    create.x = parameters.rect.left;
    create.y = parameters.rect.top;
    create.cx = parameters.rect.right - parameters.rect.left;
    create.cy = parameters.rect.bottom - parameters.rect.top;
    create.style = static_cast<LONG>(parameters.style);
    create.lpszName = parameters.text.c_str();
    create.lpszClass = record->className.c_str();
    create.dwExStyle = parameters.exStyle;
    // WM_CREATE is sent only when WM_NCCREATE accepted. FALSE from the first or -1 from the second
    // destroys the half-made window, which sends it WM_DESTROY and WM_NCDESTROY, and then reports
    // failure.
    if (CallProcedure(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == FALSE ||
        CallProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindowTree(window);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

bool DestroyWindowTree(HWND window) {
    const auto record = FindWindowRecord(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (record->queue != CurrentQueue()) {
        SetLastError(ERROR_ACCESS_DENIED);  // only the window's own thread may destroy it
        return false;
    }
    {
        std::lock_guard lock(TableMutex());
        // A second call made while destruction runs, for example from a WM_DESTROY handler,
        // succeeds without sending the messages again.
        if (record->destroying) {
            return true;
        }
    }
    std::vector<HWND> subtree;
    CollectSubtree(window, subtree);
    const auto queue = CurrentQueue();
    // Focus held anywhere in the subtree is dropped without sending WM_KILLFOCUS.
    if (std::find(subtree.begin(), subtree.end(), queue->focus) != subtree.end()) {
        queue->focus = nullptr;
    }
    if (std::find(subtree.begin(), subtree.end(), queue->active) != subtree.end()) {
        // As on Windows, the owner of the window that goes becomes active,
        // unless it is disabled: a disabled window takes no activation.
        const HWND owner = record->owner;
        const bool takes = owner != nullptr && (StyleOf(owner) & WS_DISABLED) == 0;
        std::lock_guard lock(TableMutex());
        queue->active = takes ? owner : nullptr;
    }
    SendDestroy(window);
    SendNcDestroy(window);
    queue->DropSentTo(subtree);  // their senders would otherwise wait for ever
    queue->Wake();               // a modal loop waiting on this window ends
    return true;
}

// A window of another thread's queue is rejected and focus is left unchanged; null clears the
// focus.
HWND SetFocusTo(HWND window) {
    const auto queue = CurrentQueue();
    const HWND previous = queue->focus;
    if (window != nullptr) {
        const auto record = FindWindowRecord(window);
        if (record == nullptr || record->queue != queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    // Focusing the window that already has focus sends nothing and answers that window.
    if (previous == window) {
        return previous;
    }
    // WM_KILLFOCUS goes out before focus moves and WM_SETFOCUS after, and each names the other
    // window.
    if (previous != nullptr) {
        CallProcedure(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    queue->focus = window;
    if (window != nullptr) {
        CallProcedure(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND CurrentFocus() {
    const HWND focus = CurrentQueue()->focus;
    // The stored focus can outlive its window; a handle with no record reads as no focus.
    return FindWindowRecord(focus) != nullptr ? focus : nullptr;
}

bool IsVisibleOnScreen(HWND window) {
    if (FindWindowRecord(window) == nullptr) {
        return false;
    }
    // Every window up the ParentOf chain must carry WS_VISIBLE; one hidden ancestor makes the
    // window count as not visible.
    for (HWND current = window; current != nullptr; current = ParentOf(current)) {
        if ((StyleOf(current) & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

bool IsReachable(HWND window) {
    if (FindWindowRecord(window) == nullptr) {
        return false;
    }
    // One disabled ancestor on the ParentOf chain makes the window unreachable, even when the
    // window itself is enabled.
    for (HWND current = window; current != nullptr; current = ParentOf(current)) {
        if ((StyleOf(current) & WS_DISABLED) != 0) {
            return false;
        }
    }
    return true;
}

bool ShowOrHide(HWND window, int command) {
    const auto record = FindWindowRecord(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Any command except SW_HIDE shows the window, SW_MINIMIZE included.
    const bool show = command != SW_HIDE;
    bool wasVisible = false;
    {
        std::lock_guard lock(TableMutex());
        wasVisible = (record->style & WS_VISIBLE) != 0;
        record->style = show ? record->style | WS_VISIBLE : record->style & ~WS_VISIBLE;
        // Only SW_MAXIMIZE sets the maximized bit, and only SW_RESTORE or SW_SHOWNORMAL clears it;
        // other commands leave it as it is.
        if (command == SW_MAXIMIZE) {
            record->style |= WS_MAXIMIZE;
        } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
            record->style &= ~WS_MAXIMIZE;
        }
    }
    // WM_SHOWWINDOW is sent only on a change: showing a window that is already visible sends
    // nothing.
    if (wasVisible != show) {
        CallProcedure(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    }
    const bool activates = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                           command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    // Activation moves only for a top-level window of the calling thread; showing a control or
    // another thread's window leaves activation alone.
    if (activates && ParentOf(window) == nullptr && record->queue == CurrentQueue()) {
        CurrentQueue()->active = window;  // a top-level window that is shown becomes active
    }
    if (!show) {
        const auto queue = CurrentQueue();
        // Hiding the focused window, or an ancestor of it, drops the focus without sending
        // WM_KILLFOCUS.
        if (queue->focus != nullptr && (queue->focus == window || IsChild(window, queue->focus))) {
            queue->focus = nullptr;
        }
    }
    // Answers the previous visibility, as ShowWindow does.
    return wasVisible;
}

bool Enable(HWND window, bool enable) {
    const auto record = FindWindowRecord(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    bool wasDisabled = false;
    {
        std::lock_guard lock(TableMutex());
        wasDisabled = (record->style & WS_DISABLED) != 0;
        record->style = enable ? record->style & ~WS_DISABLED : record->style | WS_DISABLED;
    }
    // WM_ENABLE is sent only on a change: wasDisabled equal to enable means a disabled window is
    // being enabled or an enabled one disabled.
    if (wasDisabled == enable) {
        CallProcedure(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    if (!enable && record->queue == CurrentQueue() && CurrentQueue()->focus == window) {
        CurrentQueue()->focus = nullptr;  // a disabled window loses the keyboard
    }
    // Answers whether the window was disabled before the call, as EnableWindow does.
    return wasDisabled;
}

RECT RectOf(HWND window) {
    const auto record = FindWindowRecord(window);
    if (record == nullptr) {
        return RECT{};
    }
    std::lock_guard lock(TableMutex());
    return record->rect;
}

void Place(HWND window, const RECT& rect) {
    const auto record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    RECT previous{};
    {
        std::lock_guard lock(TableMutex());
        previous = record->rect;
        record->rect = rect;
    }
    // WM_MOVE is sent only when the origin changes and WM_SIZE only when the width or height
    // changes. For example, moving (0,0,100,50) to (10,0,110,50) sends WM_MOVE alone.
    if (previous.left != rect.left || previous.top != rect.top) {
        CallProcedure(window, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (previous.right - previous.left != width || previous.bottom - previous.top != height) {
        CallProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    }
}

// Answers the first child in ChildrenOf order with the id; a later child with the same id is never
// reached.
HWND ChildById(HWND parent, int id) {
    for (HWND child : ChildrenOf(parent)) {
        if (static_cast<int>(IdOf(child)) == id) {
            return child;
        }
    }
    return nullptr;
}

RECT DialogUnitsToPixels(short x, short y, short width, short height) {
    constexpr int kBaseX = kCharWidth;
    constexpr int kBaseY = kLineHeight;
    // A dialog unit is a quarter of the base width horizontally and an eighth of the base height
    // vertically. With a base width of 8, x = 10 and width = 20 give left MulDiv(10, 8, 4) = 20
    // and right MulDiv(30, 8, 4) = 60. Right and bottom come from the summed edge, so rounding
    // does not build up.
    return RECT{MulDiv(x, kBaseX, 4), MulDiv(y, kBaseY, 8), MulDiv(x + width, kBaseX, 4),
                MulDiv(y + height, kBaseY, 8)};
}

HWND CreateDialogFromTemplate(const DialogResource& dialog, HWND owner, CWnd* object, DialogMode mode,
                              LPARAM initParameter) {
    CreateParameters parameters;
    parameters.className = "#32770";
    parameters.text = dialog.caption != nullptr ? dialog.caption : "";
    parameters.style = dialog.style;
    parameters.rect = DialogUnitsToPixels(dialog.x, dialog.y, dialog.width, dialog.height);
    parameters.parent = owner;
    // A page becomes a child control of its sheet with no caption frame and no visibility; a modal
    // dialog is created hidden so that RunModal can show it.
    if (mode == DialogMode::Page) {
        parameters.style = (dialog.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE)) |
                           WS_CHILD | DS_CONTROL;
        parameters.text = dialog.caption != nullptr ? dialog.caption : "";
    } else if (mode == DialogMode::Modal) {
        parameters.style &= ~WS_VISIBLE;
    }
    // This is decided from the template before WS_VISIBLE is cleared: every mode is created
    // hidden, and only a visible modeless dialog is shown, after WM_INITDIALOG.
    const bool showAfterInit = mode == DialogMode::Modeless && (dialog.style & WS_VISIBLE) != 0;
    parameters.style &= ~WS_VISIBLE;
    const HWND window = CreateWindowFor(object, parameters);
    if (window == nullptr) {
        return nullptr;
    }
    // The record is looked up again to fill in the dialog state that creation made.
    const auto record = FindWindowRecord(window);
    {
        std::lock_guard lock(TableMutex());
        record->dialog->templateId = dialog.id;
        record->dialog->modal = mode == DialogMode::Modal;
    }
    HWND firstTabStop = nullptr;
    for (const DialogControl& control : dialog.controls) {
        const WindowClass& controlClass = ClassOf(control.kind);
        CreateParameters child;
        child.className = controlClass.name;
        child.text = control.text != nullptr ? control.text : "";
        // A control is visible unless the template marks it hidden, whatever its own style says.
        child.style = control.style | WS_CHILD | (control.hidden ? 0u : WS_VISIBLE);
        child.rect = DialogUnitsToPixels(control.x, control.y, control.width, control.height);
        child.parent = window;
        child.id = static_cast<UINT>(control.id);
        const HWND created = CreateWindowFor(nullptr, child);
        // A control that cannot be made is skipped, and the dialog is still built from the rest.
        if (created == nullptr) {
            continue;
        }
        // When the template has several default push buttons, the last one in template order sets
        // defaultId.
        if (control.kind == ControlClass::Button && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            std::lock_guard lock(TableMutex());
            record->dialog->defaultId = control.id;
        }
        // The first tab stop that is visible and enabled becomes the focus candidate passed with
        // WM_INITDIALOG.
        if (firstTabStop == nullptr && (control.style & WS_TABSTOP) != 0 && !control.hidden &&
            (control.style & WS_DISABLED) == 0) {
            firstTabStop = created;
        }
    }
    const LRESULT focusDefault =
        CallProcedure(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParameter);
    // A nonzero WM_INITDIALOG answer asks for the default focus; pages never take it, and IsWindow
    // covers a handler that destroyed the control.
    if (focusDefault != FALSE && firstTabStop != nullptr && IsWindow(firstTabStop) && mode != DialogMode::Page) {
        SetFocusTo(firstTabStop);
    }
    if (showAfterInit && IsWindow(window)) {
        ShowOrHide(window, SW_SHOW);
    }
    // A dialog destroyed by its own handler during initialisation makes creation answer null.
    return IsWindow(window) ? window : nullptr;
}

bool IsDialogWindow(HWND window) {
    const auto record = FindWindowRecord(window);
    return record != nullptr && record->dialog != nullptr;
}

// A window without a record counts as ended, so a modal loop never waits on a destroyed dialog.
bool HasEnded(HWND dialog) {
    const auto record = FindWindowRecord(dialog);
    if (record == nullptr) {
        return true;
    }
    std::lock_guard lock(TableMutex());
    return record->destroying || (record->dialog != nullptr && record->dialog->ended);
}

std::optional<INT_PTR> EndResult(HWND dialog) {
    const auto record = FindWindowRecord(dialog);
    if (record == nullptr || record->dialog == nullptr) {
        return std::nullopt;
    }
    std::lock_guard lock(TableMutex());
    // There is no result until MarkEnded runs, so callers can tell a dialog that has not ended
    // from one that ended with any value.
    return record->dialog->ended ? std::optional<INT_PTR>(record->dialog->result) : std::nullopt;
}

void MarkEnded(HWND dialog, INT_PTR result) {
    const auto record = FindWindowRecord(dialog);
    if (record == nullptr || record->dialog == nullptr) {
        return;
    }
    {
        std::lock_guard lock(TableMutex());
        record->dialog->ended = true;
        record->dialog->result = result;
    }
    // Wakes the window's own queue, which may belong to another thread, so its modal loop sees the
    // end.
    record->queue->Wake();
}

void MarkSheet(HWND dialog) {
    const auto record = FindWindowRecord(dialog);
    if (record != nullptr && record->dialog != nullptr) {
        std::lock_guard lock(TableMutex());
        record->dialog->sheet = true;
        // A sheet is always marked modal.
        record->dialog->modal = true;
    }
}

void RunModal(HWND dialog) {
    // As on Windows, a dialog ended during its initialisation is never shown;
    // anything that arrives later finds it shown, in its modal loop.
    if (HasEnded(dialog)) {
        return;
    }
    ShowOrHide(dialog, SW_SHOW);
    // The driver receives the dialog after it is shown and before the loop starts; it hears of the
    // end only when the window still exists, so a dialog destroyed during the loop gets no
    // OnDialogEnded.
    UiDialog person(dialog);
    ActiveUiDriver().OnDialog(person);
    CurrentQueue()->RunUntil([dialog] { return HasEnded(dialog); });
    if (::IsWindow(dialog)) {
        ActiveUiDriver().OnDialogEnded(person);
    }
}

}  // namespace platform::ui
