/*
 * Shows dialogs built from a template found in the current module, else the program's, through the
 * window backend. DoModal runs the dialog to its end while the owner is disabled, and Create
 * leaves it modeless. EndDialog records the result that DoModal falls back to and ends the window.
 * The OK and Cancel commands and WM_INITDIALOG reach the dialog through its message map, and the
 * focus and default-button helpers send dialog messages to its window.
 */
#include "platform/afx_dialog.h"

#include "platform/afx_app.h"
#include "platform/common/window_backend.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_nIDHelp(platform::ResourceId(templateName)), m_pParentWnd(parent) {}

UINT CDialog::TemplateId() const {
    return platform::ResourceId(m_lpszTemplateName);
}

// A template whose ResourceId is 0, or one that neither module holds, gives null, and DoModal and
// Create then fail with ERROR_RESOURCE_NAME_NOT_FOUND.
HINSTANCE CDialog::TemplateModule() const {
    const UINT id = TemplateId();
    if (id == 0) {
        return nullptr;
    }
    const LPCSTR name = MAKEINTRESOURCE(id);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    return FindResourceA(module, name, RT_DIALOG) != nullptr ? module : nullptr;
}

const platform::DialogResource* CDialog::FindTemplate() const {
    return platform::FindDialogResource(TemplateModule(), TemplateId());
}

// The parent's top-level window, so a dialog opened from a child still disables the whole frame;
// without a parent window, the main window.
HWND CDialog::PreModal() const {
    if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr) {
        return m_pParentWnd->GetTopLevelParent()->m_hWnd;
    }
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal() {
    const HINSTANCE module = TemplateModule();
    if (module == nullptr || m_hWnd != nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    // The owner is disabled while the dialog runs, as for a person it is.
    const HWND owner = PreModal();
    // Only an owner that was enabled is disabled, and EndModalWindow is told so.
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    m_nModalResult = -1;
    INT_PTR result = -1;
    platform::wnd::WindowBackend& windows = platform::wnd::Backend();
    const HWND window = windows.CreateDialogFrom(module, TemplateId(), owner, this, platform::wnd::DialogMode::Modal);
    if (window != nullptr) {
        windows.RunModal(window);
        // The backend's recorded result wins, else the one EndDialog stored; it stays -1 when
        // neither was set.
        result = windows.EndResult(window).value_or(m_nModalResult);
    }
    // Runs on both paths, with a null window when creation failed.
    platform::wnd::EndModalWindow(window, owner, disableOwner);
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    return Create(MAKEINTRESOURCE(templateId), parent);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
    m_lpszTemplateName = templateName;
    m_nIDHelp = platform::ResourceId(templateName);
    m_pParentWnd = parent;
    const HINSTANCE module = TemplateModule();
    if (module == nullptr || m_hWnd != nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    // A modeless dialog is owned by its parent window itself, not its top level; PreModal is used
    // only without a parent.
    const HWND owner = parent != nullptr ? parent->m_hWnd : PreModal();
    const HWND window =
        platform::wnd::Backend().CreateDialogFrom(module, TemplateId(), owner, this, platform::wnd::DialogMode::Modeless);
    return window != nullptr ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_hWnd != nullptr) {
        ::EndDialog(m_hWnd, result);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control != nullptr) {
        // lParam 1 marks wParam as the control's handle rather than a direction; a null control
        // does nothing.
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
    }
}

void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

// wParam 1 moves the focus to the previous control, 0 (NextDlgCtrl) to the next.
void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT rect) const {
    ::MapDialogRect(m_hWnd, rect);
}
