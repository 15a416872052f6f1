/*
 * Wraps windows in CWnd objects over the platform backend: handle-to-object lookup, creation
 * through Backend().Create, thin Win32 wrappers and message dispatch. Each message passed through
 * AfxCallWndProc is pushed on a thread-local stack by MessageScope, so Default and ReflectLastMsg
 * can reach the message being handled without parameters. WindowProc sends WM_COMMAND to
 * OnCommand, WM_NOTIFY to OnNotify and the rest to the message map, falling back to DefWindowProc.
 * Control notifications are first reflected back to the control's own object, menu commands run
 * only when their update handlers leave them enabled, and lockoutWindow silences one window's
 * control commands and notifications. AfxMessageBox adds default icons and an owner.
 */
#include "platform/afx_wnd.h"

#include "platform/afx_app.h"
#include "platform/afx_controls.h"
#include "platform/common/afx_internal.h"
#include "platform/common/window_backend.h"

#include <vector>

namespace {

using platform::wnd::Backend;

// The messages being handled on this thread, each on the stack of the call
// that handles it and linked to the one it interrupted: what Default and
// ReflectLastMsg work on. (Thread-locals here have no destructors: the
// Windows build's emulated ones may be freed before those would run.)
struct CurrentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The message that was being handled when this one arrived; null for the outermost.
    const CurrentMessage* outer;
};
// Top of the stack; null when no message is being handled on this thread.
thread_local const CurrentMessage* currentMessage = nullptr;
// The window whose control commands and notifications are swallowed, set through
// SwapLockoutWindow.
thread_local HWND lockoutWindow = nullptr;

// Pushes in the constructor and pops in the destructor, so a nested send restores the outer
// message however it leaves. Copying is deleted because currentMessage points at this object's own
// member.
class MessageScope {
public:
    MessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : message_{window, message, wParam, lParam, currentMessage} {
        currentMessage = &message_;
    }
    ~MessageScope() { currentMessage = message_.outer; }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

private:
    CurrentMessage message_;
};

// Whether an update handler leaves a command enabled, without showing
// anything.
class TestCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        enabled = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
    // Starts enabled, so a command with no update handler runs.
    bool enabled = true;
};

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

HWND AfxGetLockoutNotifyWindow() {
    return lockoutWindow;
}

namespace platform::afx {

// Returns the previous window so a caller can put it back when done.
HWND SwapLockoutWindow(HWND window) {
    const HWND previous = lockoutWindow;
    lockoutWindow = window;
    return previous;
}

}  // namespace platform::afx

LRESULT AfxCallWndProc(CWnd* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The scope lasts exactly as long as the WindowProc call.
    MessageScope scope(window, message, wParam, lParam);
    return object->WindowProc(message, wParam, lParam);
}

CWnd::~CWnd() {
    // The window is destroyed only when this object is the permanent owner of the handle; a
    // temporary or foreign wrapper leaves it alone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this && !::DestroyWindow(m_hWnd)) {
        Detach();  // another thread's window: at least it no longer calls this object
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    // A null handle gives null without asking the backend.
    return window != nullptr ? Backend().Permanent(window) : nullptr;
}

CWnd* CWnd::FromHandle(HWND window) {
    return window != nullptr ? Backend().Temporary(window) : nullptr;
}

BOOL CWnd::Attach(HWND window) {
    // Refuses when this object already holds a window or the handle is null.
    if (m_hWnd != nullptr || window == nullptr) {
        return FALSE;
    }
    return Backend().Attach(*this, window) ? TRUE : FALSE;
}

HWND CWnd::Detach() {
    const HWND window = m_hWnd;
    if (window != nullptr) {
        Backend().Detach(*this);
    }
    // m_hWnd is cleared in every case, and the old handle is returned.
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!Attach(window)) {
        return FALSE;
    }
    // PreSubclassWindow runs only after a successful attach.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // A null parent or an id with no item gives FALSE.
    const HWND item = parent != nullptr ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return item != nullptr ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // WS_CHILD is always added to the style.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID parameter) {
    // The rectangle becomes position and size, and the id travels as an HMENU, as Win32 does for
    // child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), parameter);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID parameter) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    platform::wnd::CreateParameters parameters;
    parameters.exStyle = exStyle;
    // Integer-resource class names become an empty string.
    parameters.className = className != nullptr && !IS_INTRESOURCE(className) ? className : "";
    parameters.text = windowName != nullptr ? windowName : "";
    parameters.style = style;
    parameters.rect = RECT{x, y, x + width, y + height};
    parameters.parent = parent;
    parameters.id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(idOrMenu));
    parameters.instance = AfxGetInstanceHandle();
    parameters.parameter = parameter;
    return Backend().Create(this, parameters) != nullptr ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd != nullptr ? ::DestroyWindow(m_hWnd) : FALSE;
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    const DWORD style = GetStyle();
    // For example, removing a bit that is not set and adding one already set leaves the style
    // unchanged and returns FALSE; the third argument is ignored.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) {
        return FALSE;
    }
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) {
        return FALSE;
    }
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    return TRUE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR text) {
    ::SetWindowTextA(m_hWnd, text);
}

int CWnd::GetWindowText(LPSTR buffer, int size) const {
    return ::GetWindowTextA(m_hWnd, buffer, size);
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, text.GetBufferSetLength(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthA(m_hWnd);
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id) {
    return static_cast<int>(::SetWindowLongA(m_hWnd, GWL_ID, id));
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const {
    // An owner set through SetOwner takes precedence, then the system's owner, then the parent.
    if (m_hWndOwner != nullptr) {
        return FromHandle(m_hWndOwner);
    }
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER) != nullptr ? ::GetWindow(m_hWnd, GW_OWNER)
                                                                 : ::GetParent(m_hWnd));
}

void CWnd::SetOwner(CWnd* owner) {
    // The system's owner field of a child window is its parent: setting it
    // would move the window out of its parent.
    m_hWndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
}

CWnd* CWnd::GetWindow(UINT relation) const {
    return FromHandle(::GetWindow(m_hWnd, relation));
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    // Climbs until ParentOf gives null; a top-level window returns itself.
    for (HWND parent = platform::wnd::ParentOf(top); parent != nullptr; parent = platform::wnd::ParentOf(top)) {
        top = parent;
    }
    return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetDlgItem(int id, HWND* window) const {
    if (window != nullptr) {
        *window = ::GetDlgItem(m_hWnd, id);
    }
}

// Checks the collected children by id first, then searches each in turn. With onlyPermanent, a
// matching child without a permanent object is skipped and the search goes on, and a child without
// a FromHandle object is not searched.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
    std::vector<HWND> children;
    platform::wnd::ForEachChild(m_hWnd, [&children](HWND child) { children.push_back(child); });
    for (HWND child : children) {
        if (::GetDlgCtrlID(child) == id) {
            CWnd* found = onlyPermanent ? FromHandlePermanent(child) : FromHandle(child);
            if (found != nullptr) {
                return found;
            }
        }
    }
    for (HWND child : children) {
        if (CWnd* inner = FromHandle(child); inner != nullptr) {
            if (CWnd* found = inner->GetDescendantWindow(id, onlyPermanent)) {
                return found;
            }
        }
    }
    return nullptr;
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    ::SetDlgItemTextA(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, LPSTR buffer, int size) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, buffer, size));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // Empty when there is no such item; the result is the text's length.
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowText(text);
    }
    return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check) {
    ::CheckDlgButton(m_hWnd, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id);
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) {
    // Returns the first checked id in the range, or 0 when none is checked or firstId exceeds
    // lastId.
    for (int id = firstId; id <= lastId; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) {
            return id;
        }
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}

BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}

void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect != nullptr) {
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, width, height,
                          flags);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const {
    if (rect != nullptr) {
        ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
    }
}

void CWnd::CenterWindow(CWnd* alternate) {
    RECT area{};
    // The reference area is the alternate, else the owner, else the parent, else the desktop work
    // area.
    HWND over = alternate != nullptr ? alternate->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (over == nullptr) {
        over = platform::wnd::ParentOf(m_hWnd);
    }
    if (over == nullptr || !::GetWindowRect(over, &area)) {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT own{};
    ::GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // For example, an area from 0 to 1000 and a 300-pixel-wide window put the left edge at 350.
    POINT topLeft{(area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2};
    // A child window's position is converted to its parent's client coordinates.
    if (const HWND parent = platform::wnd::ParentOf(m_hWnd)) {
        ::ScreenToClient(parent, &topLeft);
    }
    ::MoveWindow(m_hWnd, topLeft.x, topLeft.y, width, height, FALSE);
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

void CWnd::SetRedraw(BOOL redraw) {
    SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw), 0);
}

CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc) {
    if (dc == nullptr) {
        return 0;
    }
    const HDC handle = dc->m_hDC;
    const int released = ::ReleaseDC(m_hWnd, handle);
    // The temporary DC wrapper for the handle is dropped after the release.
    platform::afx::DropTemporaryDC(handle);
    return released;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) {
    std::vector<HWND> children;
    platform::wnd::ForEachChild(m_hWnd, [&children](HWND child) { children.push_back(child); });
    for (HWND child : children) {
        // onlyPermanent filters only the sending; recursion with deep still goes into every child
        // that has a FromHandle object.
        if (!onlyPermanent || FromHandlePermanent(child) != nullptr) {
            ::SendMessageA(child, message, wParam, lParam);
        }
        if (deep) {
            if (CWnd* inner = FromHandle(child)) {
                inner->SendMessageToDescendants(message, wParam, lParam, deep, onlyPermanent);
            }
        }
    }
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // A null caption uses the application name.
    return ::MessageBoxA(m_hWnd, text, caption != nullptr ? caption : AfxGetAppName(), type);
}

void CWnd::WinHelp(DWORD_PTR data, UINT command) {
    // The application handles help when one exists.
    if (CWinApp* app = AfxGetApp()) {
        app->WinHelp(data, command);
    } else {
        ::WinHelpA(m_hWnd, nullptr, command, data);
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT answer = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
        // A handled WM_COMMAND answers 1.
        answer = 1;
    } else if (message == WM_NOTIFY) {
        if (lParam == 0 || !OnNotify(wParam, lParam, &answer)) {
            return FALSE;
        }
    } else {
        // Other messages are looked up in the map with code and id 0; a handler returning FALSE
        // declines, and the message falls to DefWindowProc.
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
        if (entry == nullptr) {
            return FALSE;
        }
        AFX_HANDLERCALL call{message, wParam, lParam, 0, nullptr, 0};
        if (!entry->pfn(this, call)) {
            return FALSE;
        }
        answer = call.result;
    }
    if (result != nullptr) {
        *result = answer;
    }
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd != nullptr ? Backend().CallDefault(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    // With no control the command comes from a menu or accelerator.
    if (control == nullptr) {
        // A menu or accelerator command runs only while its update handler
        // leaves it enabled.
        if (id == 0) {
            return FALSE;
        }
        TestCmdUI test;
        test.m_nID = id;
        OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &test, nullptr);
        // A disabled command reports handled so nothing else runs it.
        if (!test.enabled) {
            return TRUE;
        }
        // The update probe passed, so the command is dispatched as an ordinary command.
        code = CN_COMMAND;
    } else {
        if (lockoutWindow == m_hWnd) {
            return TRUE;  // the window is exchanging its data
        }
        if (ReflectLastMsg(control)) {
            return TRUE;  // the control handled its own notification
        }
        if (id == 0) {
            return FALSE;
        }
    }
    // Control notifications are dispatched with their own notification code.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    if (lockoutWindow == m_hWnd) {
        return TRUE;
    }
    if (ReflectLastMsg(header->hwndFrom, result)) {
        return TRUE;
    }
    AFX_NOTIFY notify{result, header};
    // The notification code goes in the low word and WM_NOTIFY in the high word, which tells it
    // apart from commands.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        // Reflected commands carry id 0 and the code offset by WM_REFLECT_BASE, so only the
        // control's own map handles them.
        if (!OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            return FALSE;
        }
        if (result != nullptr) {
            *result = 1;
        }
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr) {
            return FALSE;
        }
        LRESULT ignored = 0;
        // Handlers always get a result pointer, even when the caller passed none.
        AFX_NOTIFY notify{result != nullptr ? result : &ignored, header};
        return OnCmdMsg(0, MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    CWnd* object = FromHandlePermanent(child);
    // Reflection reaches only children with permanent objects, and happens only while a message is
    // being handled.
    if (object == nullptr || currentMessage == nullptr) {
        return FALSE;
    }
    const CurrentMessage message = *currentMessage;
    return object->OnChildNotify(message.message, message.wParam, message.lParam, result);
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::Default() {
    // Outside any message there is nothing to default, so 0 is returned.
    if (currentMessage == nullptr) {
        return 0;
    }
    const CurrentMessage message = *currentMessage;
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnNcDestroy() {
    // PostNcDestroy runs last, after this object has let go of the handle and is no longer the
    // thread's main window.
    Default();
    // A thread's main window that goes is no longer its main window.
    if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
    }
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose() {
    Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}

void CWnd::OnSize(UINT, int, int) {
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
    // An owner-drawn control with a permanent object gets the message reflected and draws itself.
    if (item != nullptr && ReflectLastMsg(item->hwndItem)) {
        return;  // the control draws itself
    }
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnSetFocus(CWnd*) {
    Default();
}

void CWnd::OnKillFocus(CWnd*) {
    Default();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    // A box with no icon gets one by its buttons: MB_YESNO gains MB_ICONQUESTION, MB_OK gains
    // MB_ICONEXCLAMATION, and other types such as MB_RETRYCANCEL stay without one; the help id is
    // ignored.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    // The owner is the active window, or else the main window.
    HWND owner = ::GetActiveWindow();
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        owner = main != nullptr ? main->m_hWnd : nullptr;
    }
    return ::MessageBoxA(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    CString prompt;
    // A prompt that fails to load returns 0 and sets ERROR_RESOURCE_NAME_NOT_FOUND.
    if (!prompt.LoadString(promptId)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // A help id of -1 is replaced with the prompt's id.
    return AfxMessageBox(prompt, type, helpId == static_cast<UINT>(-1) ? promptId : helpId);
}
