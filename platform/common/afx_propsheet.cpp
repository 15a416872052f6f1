/*
 * Runs a property sheet and its pages in one of two ways: by answering the system's sheet (when
 * systemSheet_ is set) or by drawing its own dialog with a tab strip, pages made on first use from
 * their templates and a row of buttons. DoModal hands the sheet to the backend's RunSheet, and
 * RunHeadless sizes and creates the sheet's own window and sends WM_INITDIALOG, which lays out the
 * buttons and turns to the start page. With the system's sheet, pages hear of events as PSN_
 * notifications in CPropertyPage::OnNotify. On the drawn sheet, Ok, Cancel, WizardStep and Finish
 * call the page hooks directly. active_ is the shown page's index on the drawn sheet only, and
 * systemSheet_ and m_hWnd decide which path each setter takes.
 */
#include "platform/afx_propsheet.h"

#include "platform/afx_app.h"
#include "platform/common/window_backend.h"
#include "platform/ui/window_manager.h"

#include <algorithm>

namespace {

// The sheet's layout in pixels: pages below the tabs, buttons in a row at
// the bottom right.
constexpr int kMargin = 7;
constexpr int kTabHeight = 20;
// kButtonWidth and kButtonHeight size every button; kButtonGap is the space between neighbouring
// buttons.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

}  // namespace

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(MAKEINTRESOURCE(templateId), captionId) {}

// m_psp describes the page to the system's sheet; without a loadable caption PSP_USETITLE stays
// clear and the sheet takes the title from the dialog template.
CPropertyPage::CPropertyPage(LPCSTR templateName, UINT captionId) : CDialog(templateName) {
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = templateName;
    // A caption id of 0, or one whose string fails to load, leaves title_ empty, so GetTitle falls
    // back to the template's caption.
    if (captionId != 0 && title_.LoadString(captionId)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = title_;
    }
}

// The loaded caption wins; otherwise the backend reads the caption out of the page's template, and
// a page whose template module is not found gets an empty title.
CString CPropertyPage::GetTitle() const {
    if (!title_.IsEmpty()) {
        return title_;
    }
    const HINSTANCE module = TemplateModule();
    return module != nullptr ? CString(platform::wnd::Backend().TemplateCaption(module, TemplateId()).c_str())
                             : CString();
}

// Returning TRUE accepts the apply; a page that returns FALSE makes the sheet stay on it
// (PSNRET_INVALID_NOCHANGEPAGE, or ApplyAll turning to it).
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel() {
    return TRUE;
}

// Wizard step answers: 0 moves to the adjacent page, -1 stays, and any other value is matched
// against the pages' m_nIDHelp to choose the page to jump to.
LRESULT CPropertyPage::OnWizardBack() {
    return 0;
}

LRESULT CPropertyPage::OnWizardNext() {
    return 0;
}

BOOL CPropertyPage::OnWizardFinish() {
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// Only notifications sent by this page's parent window, the sheet, are treated as sheet events;
// anything else, or a null header, goes to CDialog's handling.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->hwndFrom == nullptr || header->hwndFrom != ::GetParent(m_hWnd)) {
        return CDialog::OnNotify(wParam, lParam, result);
    }
    LRESULT answer = 0;
    switch (header->code) {
    case PSN_SETACTIVE:
        // For PSN_SETACTIVE, 0 lets the page show and -1 refuses it.
        answer = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        // PSN_KILLACTIVE expects TRUE to keep the page open, so a FALSE from OnKillActive becomes
        // TRUE.
        answer = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        answer = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        // TRUE blocks the cancel, hence the inversion of OnQueryCancel's answer.
        answer = OnQueryCancel() ? FALSE : TRUE;
        break;
    case PSN_WIZBACK:
    case PSN_WIZNEXT:
        // Both wizard directions pass through WizardStepAnswer, which turns an m_nIDHelp answer
        // into a posted page switch.
        answer = WizardStepAnswer(header->code == PSN_WIZNEXT ? OnWizardNext() : OnWizardBack());
        break;
    case PSN_WIZFINISH:
        answer = OnWizardFinish() ? FALSE : TRUE;
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
    // The system's sheet reads a dialog's answer from its message result.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, answer);
    // The same answer goes back through the caller's pointer for the framework's own OnWndMsg
    // path.
    if (result != nullptr) {
        *result = answer;
    }
    return TRUE;
}

// 0 and -1 pass through unchanged. For any other value, each page whose m_nIDHelp equals it gets a
// posted PSM_SETCURSEL with its index, and -1 is returned so the sheet does not also step on its
// own. For example, an answer of 105 with page 2's m_nIDHelp at 105 posts PSM_SETCURSEL(2) and
// returns -1. With no match, the page simply stays.
LRESULT CPropertyPage::WizardStepAnswer(LRESULT answer) {
    if (answer == 0 || answer == -1) {
        return answer;
    }
    // A page's template id: the sheet turns to that page, as a click on its
    // tab would.
    const HWND sheet = ::GetParent(m_hWnd);
    // The lookup runs only when the parent window has a permanent CPropertySheet object.
    if (auto* owner = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet))) {
        for (int index = 0; index < owner->GetPageCount(); ++index) {
            if (static_cast<LRESULT>(owner->GetPage(index)->m_nIDHelp) == answer) {
                ::PostMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
            }
        }
    }
    return -1;
}

// A page with no parent does nothing. On the drawn sheet PSM_CHANGED enables Apply, while
// PSM_UNCHANGED is ignored.
void CPropertyPage::SetModified(BOOL changed) {
    if (const HWND sheet = ::GetParent(m_hWnd)) {
        ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }
}

// Returns 0 without a sheet; the drawn sheet answers with the first nonzero reply from its pages.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    const HWND sheet = ::GetParent(m_hWnd);
    return sheet != nullptr ? ::SendMessageA(sheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
    // A failed load leaves the caption empty.
    CString caption;
    caption.LoadString(captionId);
    caption_ = caption.Str();
    Construct(parent, selectPage);
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : caption_(caption != nullptr ? caption : "") {
    Construct(parent, selectPage);
}

CPropertySheet::~CPropertySheet() = default;

// m_psh.pszCaption points into caption_'s buffer, so every change to caption_ must set it again,
// as SetTitle does.
void CPropertySheet::Construct(CWnd* parent, UINT selectPage) {
    parent_ = parent;
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = selectPage;
    m_psh.pszCaption = caption_.c_str();
}

// A null page is ignored. The same page added twice gets two entries; nPages is kept equal to
// pages_.size().
void CPropertySheet::AddPage(CPropertyPage* page) {
    if (page != nullptr) {
        pages_.push_back(page);
        m_psh.nPages = static_cast<UINT>(pages_.size());
    }
}

// An out-of-range index is ignored. The page object itself is never deleted here; only its window
// is destroyed on the drawn sheet.
void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) {
        return;
    }
    if (systemSheet_) {
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
        pages_.erase(pages_.begin() + index);
        m_psh.nPages = static_cast<UINT>(pages_.size());
        return;
    }
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    // Keeps active_ on the same page. For example, with page 3 active, removing page 1 makes it 2,
    // and removing the active page itself sets -1 so a replacement is chosen below.
    if (index == active_) {
        active_ = -1;
    } else if (index < active_) {
        --active_;
    }
    if (page->m_hWnd != nullptr) {
        ::DestroyWindow(page->m_hWnd);
    }
    pages_.erase(pages_.begin() + index);
    m_psh.nPages = static_cast<UINT>(pages_.size());
    // Shows the page that took the removed one's place, or the last page. For example, with 3
    // pages and page 2 removed while active, TurnTo(min(2, 1)) shows page 1; no page is left to
    // ask about leaving.
    if (m_hWnd != nullptr && active_ < 0 && !pages_.empty()) {
        TurnTo(std::min(index, GetPageCount() - 1), false);
    }
}

// An unknown page gives index -1, which the range check rejects.
void CPropertySheet::RemovePage(CPropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

int CPropertySheet::GetPageCount() const {
    return static_cast<int>(pages_.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    return found != pages_.end() ? static_cast<int>(found - pages_.begin()) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(GetActiveIndex());
}

// On the system's sheet, the current page's window is converted to an index. On the drawn sheet it
// is active_ while the window exists, or the recorded start page before that.
int CPropertySheet::GetActiveIndex() const {
    if (systemSheet_) {
        const LRESULT page = SendMessage(PSM_GETCURRENTPAGEHWND);
        return static_cast<int>(SendMessage(PSM_HWNDTOINDEX, static_cast<WPARAM>(page)));
    }
    return m_hWnd != nullptr ? active_ : static_cast<int>(m_psh.nStartPage);
}

// Before the window exists only the start page is recorded, and OnInitDialog clamps it later; on
// the drawn sheet the current page's OnKillActive may veto the change.
BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) {
        return FALSE;
    }
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (systemSheet_) {
        return SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index)) != 0 ? TRUE : FALSE;
    }
    return TurnTo(index, true) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
    return SetActivePage(GetPageIndex(page));
}

// style is passed on only to the system's sheet.
void CPropertySheet::SetTitle(LPCSTR text, UINT style) {
    caption_ = text != nullptr ? text : "";
    m_psh.pszCaption = caption_.c_str();
    if (systemSheet_) {
        SendMessage(PSM_SETTITLEA, style, reinterpret_cast<LPARAM>(caption_.c_str()));
    } else if (m_hWnd != nullptr) {
        ::SetWindowTextA(m_hWnd, caption_.c_str());
    }
}

// Only sets the flag, so it shapes the buttons only when called before Layout runs.
void CPropertySheet::SetWizardMode() {
    m_psh.dwFlags |= PSH_WIZARD;
}

BOOL CPropertySheet::IsWizard() const {
    return (m_psh.dwFlags & PSH_WIZARD) != 0 ? TRUE : FALSE;
}

// A button that does not exist is silently skipped.
void CPropertySheet::ShowButton(int id, bool show, bool enable) {
    if (const HWND button = ::GetDlgItem(m_hWnd, id)) {
        ::ShowWindow(button, show ? SW_SHOW : SW_HIDE);
        ::EnableWindow(button, enable ? TRUE : FALSE);
    }
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
    // Remembered so Layout can apply the flags once the buttons exist.
    wizardButtons_ = flags;
    if (systemSheet_) {
        SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
        return;
    }
    if (m_hWnd == nullptr || !IsWizard()) {
        return;
    }
    // Finish takes the place of Next when the page offers it.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    // Next and Finish share one position, and only one of them is shown. For example,
    // PSWIZB_BACK|PSWIZB_FINISH shows Back and Finish enabled and hides Next, and
    // PSWIZB_DISABLEDFINISH shows Finish disabled. Without either finish flag and without
    // PSH_WIZARDHASFINISH, Finish is hidden.
    const bool finishAlways = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
    ShowButton(ID_WIZBACK, true, (flags & PSWIZB_BACK) != 0);
    ShowButton(ID_WIZNEXT, !finish, !finish && (flags & PSWIZB_NEXT) != 0);
    ShowButton(ID_WIZFINISH, finish || finishAlways, finish ? (flags & PSWIZB_FINISH) != 0 : finishAlways);
}

// The text is kept for Layout's Finish label. On an open drawn sheet it also replaces Next with an
// enabled Finish until the next SetWizardButtons.
void CPropertySheet::SetFinishText(LPCSTR text) {
    finishText_ = text != nullptr ? text : "";
    if (systemSheet_) {
        SendMessage(PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(finishText_.c_str()));
    } else if (m_hWnd != nullptr) {
        ::SetDlgItemTextA(m_hWnd, ID_WIZFINISH, finishText_.c_str());
        ShowButton(ID_WIZNEXT, false, false);
        ShowButton(ID_WIZFINISH, true, true);
    }
}

BOOL CPropertySheet::PressButton(int button) {
    // button is an index into kIds. For example, 5 selects IDCANCEL, and the BN_CLICKED sent to
    // the sheet itself reaches OnCommand and Cancel.
    static constexpr int kIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (button < 0 || button >= static_cast<int>(std::size(kIds)) || m_hWnd == nullptr) {
        return FALSE;
    }
    if (systemSheet_) {
        SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button));
        return TRUE;
    }
    const int id = kIds[button];
    // lParam is null when the sheet has no such button, which OnCommand also accepts.
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
    return TRUE;
}

void CPropertySheet::EndDialog(int result) {
    if (m_hWnd != nullptr) {
        ::EndDialog(m_hWnd, result);
    }
}

HWND CPropertySheet::MakeButton(int id, const char* text, int x, int y) {
    platform::ui::CreateParameters button;
    button.className = "Button";
    button.text = text;
    // OK and Next are the default push buttons; every button gets the same fixed size.
    button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == IDOK || id == ID_WIZNEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    button.rect = RECT{x, y, x + kButtonWidth, y + kButtonHeight};
    button.parent = m_hWnd;
    button.id = static_cast<UINT>(id);
    return platform::ui::CreateWindowFor(nullptr, button);
}

INT_PTR CPropertySheet::DoModal() {
    // Refuses, with -1, a sheet without pages or one already open.
    if (pages_.empty() || m_hWnd != nullptr) {
        return -1;
    }
    // Every page's template module is checked before anything is shown; one missing template fails
    // the whole call with ERROR_RESOURCE_NAME_NOT_FOUND.
    for (CPropertyPage* page : pages_) {
        if (page->TemplateModule() == nullptr) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return -1;
        }
    }
    // The owner is the parent's top-level window, or else the application's main window.
    HWND owner = nullptr;
    if (parent_ != nullptr && parent_->m_hWnd != nullptr) {
        owner = parent_->GetTopLevelParent()->m_hWnd;
    } else if (CWnd* main = AfxGetMainWnd()) {
        owner = main->m_hWnd;
    }
    // The owner is disabled while the sheet runs, as for a person it is.
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
    // An owner that was already disabled is left alone, and disableOwner tells EndModalWindow
    // whether to enable it again.
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    active_ = -1;
    const INT_PTR result = platform::wnd::Backend().RunSheet(*this, owner);
    platform::wnd::EndModalWindow(m_hWnd, owner, disableOwner);
    // Clearing active_ and systemSheet_ lets a later DoModal start fresh.
    active_ = -1;
    systemSheet_ = false;
    return result;
}

INT_PTR CPropertySheet::RunHeadless(HWND owner) {
    // The sheet is as large as its largest page, with room for the tabs and
    // the buttons.
    int pageWidth = 0;
    // For example, pages of 200x150 and 180x170 pixels give 200x170; with tabs, top is 27, width
    // is 214 and height is 27+170+7+23+7 = 234.
    int pageHeight = 0;
    for (CPropertyPage* page : pages_) {
        const platform::DialogResource* dialog = page->FindTemplate();
        const RECT size = platform::ui::DialogUnitsToPixels(0, 0, dialog->width, dialog->height);
        pageWidth = std::max<int>(pageWidth, size.right);
        pageHeight = std::max<int>(pageHeight, size.bottom);
    }
    const int top = IsWizard() ? kMargin : kMargin + kTabHeight;
    const int width = pageWidth + 2 * kMargin;
    const int height = top + pageHeight + kMargin + kButtonHeight + kMargin;

    platform::ui::CreateParameters sheet;
    // "#32770" is the system's dialog window class.
    sheet.className = "#32770";
    sheet.text = caption_;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    sheet.rect = RECT{0, 0, width, height};
    sheet.parent = owner;
    INT_PTR result = -1;
    const HWND window = platform::ui::CreateWindowFor(this, sheet);
    if (window != nullptr) {
        platform::ui::MarkSheet(window);
        ::SendMessageA(window, WM_INITDIALOG, 0, 0);
        platform::ui::RunModal(window);
        // A window that ends without a recorded result counts as IDCANCEL; a failed creation
        // returns -1.
        result = platform::ui::EndResult(window).value_or(IDCANCEL);
    }
    return result;
}

BOOL CPropertySheet::OnInitDialog() {
    if (systemSheet_) {
        return TRUE;  // the system's sheet made its buttons and pages
    }
    Layout();
    // A start page out of range is clamped, so nStartPage 5 with 3 pages starts on page 2.
    const int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, GetPageCount() - 1);
    TurnTo(start, false);
    return TRUE;
}

// Buttons are placed right to left from the bottom right corner; each next() returns the current
// slot and moves one button width plus gap to the left. For example, a client width of 400 gives
// slots at 318, 237, 156 and 75.
void CPropertySheet::Layout() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int y = client.bottom - kMargin - kButtonHeight;
    int x = client.right - kMargin - kButtonWidth;
    const auto next = [&x] {
        const int at = x;
        x -= kButtonWidth + kButtonGap;
        return at;
    };
    const bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
    if (IsWizard()) {
        if (help) {
            MakeButton(IDHELP, "Help", next(), y);
        }
        MakeButton(IDCANCEL, "Cancel", next(), y);
        const int finishAt = next();
        // Next and Finish take the same slot, and SetWizardButtons then decides which one shows.
        // The order from the right is Help, Cancel, Next/Finish, Back.
        MakeButton(ID_WIZNEXT, "&Next >", finishAt, y);
        MakeButton(ID_WIZFINISH, finishText_.c_str(), finishAt, y);
        MakeButton(ID_WIZBACK, "< &Back", next(), y);
        SetWizardButtons(wizardButtons_);
        return;
    }
    if (help) {
        MakeButton(IDHELP, "Help", next(), y);
    }
    // Apply appears unless PSH_NOAPPLYNOW is set; OK ends up leftmost.
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0) {
        const HWND apply = MakeButton(ID_APPLY_NOW, "&Apply", next(), y);
        ::EnableWindow(apply, FALSE);  // until a page reports a change
    }
    MakeButton(IDCANCEL, "Cancel", next(), y);
    MakeButton(IDOK, "OK", next(), y);
}

// A page's window is made once, on its first showing, and reused afterwards. A missing template or
// a failed creation returns false.
bool CPropertySheet::MakePage(int index) {
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    if (page->m_hWnd != nullptr) {
        return true;
    }
    const platform::DialogResource* dialog = page->FindTemplate();
    if (dialog == nullptr) {
        return false;
    }
    page->firstSetActive_ = true;
    const HWND window = platform::ui::CreateDialogFromTemplate(*dialog, m_hWnd, page, platform::ui::DialogMode::Page);
    if (window == nullptr) {
        return false;
    }
    // Pages sit at the margin, below the tab strip unless the sheet is a wizard, sized to their
    // template in pixels.
    const int top = IsWizard() ? kMargin : kMargin + kTabHeight;
    const RECT size = platform::ui::DialogUnitsToPixels(0, 0, dialog->width, dialog->height);
    ::MoveWindow(window, kMargin, top, size.right, size.bottom, FALSE);
    return true;
}

// The steps run in order: ask the page being left (when askLeaving is set), make the target, hide
// the old page, show the new one, then ask it through OnSetActive. Making the target before hiding
// means a failed creation leaves the old page on screen. The already active page returns true
// without calling either hook.
bool CPropertySheet::TurnTo(int index, bool askLeaving) {
    if (index < 0 || index >= GetPageCount()) {
        return false;
    }
    if (index == active_) {
        return true;
    }
    const int previous = active_;
    if (askLeaving && previous >= 0 && !pages_[static_cast<std::size_t>(previous)]->OnKillActive()) {
        return false;  // the page that is left keeps the sheet on it
    }
    if (!MakePage(index)) {
        return false;
    }
    CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
    if (previous >= 0) {
        ::ShowWindow(pages_[static_cast<std::size_t>(previous)]->m_hWnd, SW_HIDE);
    }
    active_ = index;
    ::ShowWindow(page->m_hWnd, SW_SHOW);
    if (!page->OnSetActive()) {
        // The page refuses to be shown: the sheet stays where it was.
        ::ShowWindow(page->m_hWnd, SW_HIDE);
        active_ = previous;
        if (previous >= 0) {
            ::ShowWindow(pages_[static_cast<std::size_t>(previous)]->m_hWnd, SW_SHOW);
        }
        return false;
    }
    return true;
}

// Only pages whose windows exist are applied, in index order. The first refusal turns to that page
// without asking the current one, and later pages are not applied.
bool CPropertySheet::ApplyAll() {
    for (int index = 0; index < GetPageCount(); ++index) {
        CPropertyPage* page = pages_[static_cast<std::size_t>(index)];
        if (page->m_hWnd != nullptr && !page->OnApply()) {
            TurnTo(index, false);
            return false;
        }
    }
    return true;
}

// The active page must accept leaving before anything is applied, and the sheet closes with IDOK
// only when every made page applies.
void CPropertySheet::Ok() {
    CPropertyPage* page = GetActivePage();
    if (page != nullptr && !page->OnKillActive()) {
        return;
    }
    if (ApplyAll()) {
        EndDialog(IDOK);
    }
}

// The active page may veto; otherwise every made page gets OnReset before the sheet ends with
// IDCANCEL.
void CPropertySheet::Cancel() {
    CPropertyPage* page = GetActivePage();
    if (page != nullptr && !page->OnQueryCancel()) {
        return;
    }
    for (CPropertyPage* each : pages_) {
        if (each->m_hWnd != nullptr) {
            each->OnReset();
        }
    }
    EndDialog(IDCANCEL);
}

// -1 stays put, 0 moves to the neighbour, and any other answer jumps to the page with that
// m_nIDHelp, or nowhere if none has it. TurnTo rejects an index past either end. For example, Next
// on page 1 answering 0 targets page 2.
void CPropertySheet::WizardStep(bool forward) {
    CPropertyPage* page = GetActivePage();
    if (page == nullptr) {
        return;
    }
    const LRESULT answer = forward ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == -1) {
        return;
    }
    int target = active_ + (forward ? 1 : -1);
    if (answer != 0) {
        const auto found = std::find_if(pages_.begin(), pages_.end(), [answer](CPropertyPage* each) {
            return static_cast<LRESULT>(each->m_nIDHelp) == answer;
        });
        if (found == pages_.end()) {
            return;
        }
        target = static_cast<int>(found - pages_.begin());
    }
    TurnTo(target, true);
}

void CPropertySheet::Finish() {
    CPropertyPage* page = GetActivePage();
    if (page != nullptr && !page->OnWizardFinish()) {
        return;
    }
    // The sheet's result is ID_WIZFINISH.
    EndDialog(ID_WIZFINISH);
}

std::string CPropertySheet::GetPageTitle(int index) const {
    const CPropertyPage* page = GetPage(index);
    // An out-of-range index gives an empty title.
    return page != nullptr ? page->GetTitle().Str() : std::string();
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const auto control = reinterpret_cast<HWND>(lParam);
    // Handled only on the drawn sheet, and only for clicks from the sheet's own children or with
    // no control, as PressButton may send.
    if (!systemSheet_ && HIWORD(wParam) == BN_CLICKED &&
        (control == nullptr || platform::wnd::ParentOf(control) == m_hWnd)) {
        switch (LOWORD(wParam)) {
        case IDOK:
            Ok();
            return TRUE;
        case IDCANCEL:
            Cancel();
            return TRUE;
        case ID_APPLY_NOW:
            // Apply requires the current page to accept leaving and every made page to apply;
            // success disables Apply until the next PSM_CHANGED.
            if (CPropertyPage* page = GetActivePage(); page == nullptr || page->OnKillActive()) {
                if (ApplyAll()) {
                    ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
                }
            }
            return TRUE;
        case ID_WIZNEXT:
            WizardStep(true);
            return TRUE;
        case ID_WIZBACK:
            WizardStep(false);
            return TRUE;
        case ID_WIZFINISH:
            Finish();
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (systemSheet_) {
        // The system's sheet does its own; its initialisation is followed by
        // the sheet's own, as a dialog's is.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_INITDIALOG) {
            OnInitDialog();
        }
        return result;
    }
    // Answers the PSM_ messages that pages send, so SetModified, QuerySiblings and
    // WizardStepAnswer's posted PSM_SETCURSEL work without the system's sheet.
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case PSM_SETWIZBUTTONS:
        SetWizardButtons(static_cast<DWORD>(lParam));
        return 0;
    case PSM_SETCURSEL:
        return TurnTo(static_cast<int>(wParam), true) ? TRUE : FALSE;
    case PSM_QUERYSIBLINGS:
        // Every page made so far, in order, until one answers.
        for (CPropertyPage* page : pages_) {
            if (page->m_hWnd != nullptr) {
                // The first nonzero answer is returned and later pages are not asked.
                if (const LRESULT answer = ::SendMessageA(page->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam)) {
                    return answer;
                }
            }
        }
        return 0;
    case PSM_CHANGED:
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), TRUE);
        return 0;
    // Apply stays enabled once a page has reported a change, until a successful apply.
    case PSM_UNCHANGED:
        return 0;
    case PSM_PRESSBUTTON:
        return PressButton(static_cast<int>(wParam));
    case PSM_GETCURRENTPAGEHWND: {
        CPropertyPage* page = GetActivePage();
        return reinterpret_cast<LRESULT>(page != nullptr ? page->m_hWnd : nullptr);
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
