// The class library on the system's windows (user32, comctl32).
#include "platform/afx_propsheet.h"
#include "platform/ui_dialog.h"
#include "platform/win32/ui/system_windows.h"

namespace platform::wnd {

INT_PTR RunSystemSheet(CPropertySheet& sheet, HWND owner);

namespace {

// A parent hears of a control's change as the control tells it.
void NotifyParent(HWND control, UINT code) {
    ::SendMessageA(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code),
                   reinterpret_cast<LPARAM>(control));
}

class System final : public WindowBackend {
public:
    CWnd* Permanent(HWND window) override { return win32ui::ObjectOf(window); }

    CWnd* Temporary(HWND window) override { return win32ui::TemporaryOf(window); }

    bool Attach(CWnd& object, HWND window) override { return win32ui::AttachObject(object, window); }

    void Detach(CWnd& object) override { win32ui::DetachObject(object); }

    // Converts the rectangle to the position and size the call takes: left 10, top 20, right 110,
    // bottom 70 gives x 10, y 20, width 100 and height 50. An empty class name passes null, and
    // the id travels in the menu slot, as a child window's id does.
    HWND Create(CWnd* object, const CreateParameters& parameters) override {
        win32ui::EnsureCommonControls();
        const RECT& rect = parameters.rect;
        // The scope lasts until Create returns, so it spans the whole CreateWindowExA call below,
        // including the messages the new window gets while it is being made.
        win32ui::CreationScope creation(object);
        return ::CreateWindowExA(parameters.exStyle, parameters.className.empty() ? nullptr : parameters.className.c_str(),
                                 parameters.text.c_str(), parameters.style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parameters.parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(parameters.id)), parameters.instance,
                                 parameters.parameter);
    }

    LRESULT CallDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return win32ui::CallOriginal(window, message, wParam, lParam);
    }

    // Stored templates are restyled by mode. A page loses its popup frame, caption, system menu
    // and visibility and becomes a child control: WS_POPUP|WS_CAPTION|WS_VISIBLE turns into
    // WS_CHILD|DS_CONTROL. A modal dialog only loses WS_VISIBLE, and a modeless one keeps its
    // style. A missing or truncated template yields null with ERROR_RESOURCE_NAME_NOT_FOUND.
    HWND CreateDialogFrom(HINSTANCE module, UINT id, HWND owner, CWnd* object, DialogMode mode) override {
        win32ui::EnsureCommonControls();
        const std::vector<BYTE> bytes = win32ui::CompiledDialogTemplate(module, id, [mode](DWORD style) {
            if (mode == DialogMode::Page) {
                return (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE)) | WS_CHILD |
                       DS_CONTROL;
            }
            // A modal dialog is shown when its loop starts, after its
            // initialisation.
            return mode == DialogMode::Modal ? style & ~WS_VISIBLE : style;
        });
        if (bytes.empty()) {
            ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // A modal dialog over another thread's window runs in that thread's
        // input, until it goes.
        const DWORD sharedInput = mode == DialogMode::Modal ? win32ui::ShareInputWithOwner(owner) : 0;
        // Each made dialog is registered with its template id, as neither sheet nor wizard, and
        // with the thread whose input it shares, so that forgetting the dialog later detaches that
        // input.
        win32ui::CreationScope creation(object, [id, sharedInput](HWND made) {
            win32ui::RegisterDialog(made, id, false, false, sharedInput);
        });
        // The module is the dialog's instance: a picture control finds its
        // image there.
        const HWND dialog = ::CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                         owner, &NoProcedure, 0);
        // No window was made, so nothing will be forgotten that could detach the shared input; it
        // is detached here.
        if (dialog == nullptr) {
            win32ui::DetachInput(sharedInput);
        }
        return dialog;
    }

    std::string TemplateCaption(HINSTANCE module, UINT id) override {
        return win32ui::CompiledDialogCaption(module, id);
    }

    // The dialog is marked modal before it is shown, so ending it leaves it visible and posts a
    // wake-up. The driver hears of the dialog before the loop runs.
    void RunModal(HWND dialog) override {
        // As on Windows, a dialog ended during its initialisation is never
        // shown.
        if (win32ui::DialogEnded(dialog)) {
            return;
        }
        win32ui::MarkModal(dialog);
        ::ShowWindow(dialog, SW_SHOW);
        ::SetForegroundWindow(dialog);
        UiDriver* driver = GetUiDriver();
        UiDialog person(dialog);
        if (driver != nullptr) {
            driver->OnDialog(person);
        }
        // The loop also returns on a quit request or a GetMessage error, so the dialog need not
        // have ended when it returns.
        win32ui::PumpUntil(dialog, false, [dialog] { return win32ui::DialogEnded(dialog); });
        // A dialog whose window is already destroyed is not reported as ended.
        if (driver != nullptr && ::IsWindow(dialog) != FALSE) {
            driver->OnDialogEnded(person);
        }
    }

    bool HasEnded(HWND dialog) override { return win32ui::DialogEnded(dialog); }

    std::optional<INT_PTR> EndResult(HWND dialog) override { return win32ui::DialogResult(dialog); }

    bool IsSheet(HWND dialog) override { return win32ui::DialogIsSheet(dialog); }

    UINT TemplateId(HWND dialog) override { return win32ui::DialogTemplateId(dialog); }

    INT_PTR RunSheet(CPropertySheet& sheet, HWND owner) override { return RunSystemSheet(sheet, owner); }

    // GetObjectType gives 0 for anything that is not a live GDI object; null is rejected before
    // the call.
    bool GdiHandleAlive(const void* handle) override {
        return handle != nullptr && ::GetObjectType(static_cast<HGDIOBJ>(const_cast<void*>(handle))) != 0;
    }

    // The system has no test of an image list's handle: a temporary one
    // stays.
    bool ImageListAlive(HIMAGELIST list) override { return list != nullptr; }

    // Returns how many messages were handled, at most the pump's bound, after handling only those
    // already waiting.
    int ProcessWaiting() override { return win32ui::PumpWaiting(); }

    bool TakeThreadMessage(MSG& message) override { return win32ui::TakeThreadMessage(message); }

    // Moves the cursor to the control's centre: a window rect of 100,50,300,150 gives 200,100. If
    // the rect cannot be read, the cursor stays put.
    void PointAt(HWND control) override {
        RECT rect{};
        if (::GetWindowRect(control, &rect) != FALSE) {
            ::SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        }
    }

    // If GetCursorPos fails, the zero-initialised point gives 0,0.
    POINT CursorPosition() override {
        POINT point{};
        ::GetCursorPos(&point);
        return point;
    }

    bool ReplaceComboText(HWND combo, const std::string& text) override {
        // The low two style bits hold the combo's kind. A drop-down list has no edit field, so its
        // text cannot be typed and the call refuses.
        if ((static_cast<DWORD>(::GetWindowLongA(combo, GWL_STYLE)) & 0x3u) == CBS_DROPDOWNLIST) {
            return false;
        }
        ::SetFocus(combo);
        ::SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The edit notifications are sent in the order typing produces them, update before change.
        NotifyParent(combo, CBN_EDITUPDATE);
        NotifyParent(combo, CBN_EDITCHANGE);
        return true;
    }

    // CB_SETCURSEL does not notify the parent, so the selection notifications are sent by hand.
    // With 3 items only indexes 0 to 2 pass; an error count of -1 rejects every index.
    bool SelectComboItem(HWND combo, int index) override {
        if (index < 0 || index >= static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0))) {
            return false;
        }
        ::SetFocus(combo);
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        NotifyParent(combo, CBN_SELCHANGE);
        NotifyParent(combo, CBN_SELENDOK);
        return true;
    }

    bool ClickListBoxItem(HWND listBox, int index) override {
        if (index < 0 || index >= static_cast<int>(::SendMessageA(listBox, LB_GETCOUNT, 0, 0))) {
            return false;
        }
        ::SetFocus(listBox);
        const DWORD style = static_cast<DWORD>(::GetWindowLongA(listBox, GWL_STYLE));
        // In a multiple or extended list, LB_SETSEL adds the item to the selection, and the caret
        // moves there without scrolling (FALSE).
        if ((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0) {
            ::SendMessageA(listBox, LB_SETSEL, TRUE, index);
            ::SendMessageA(listBox, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
        } else {
            ::SendMessageA(listBox, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
        // The notification is sent only with LBS_NOTIFY, as the list box itself only notifies
        // then.
        if ((style & LBS_NOTIFY) != 0) {
            NotifyParent(listBox, LBN_SELCHANGE);
        }
        return true;
    }

    // The row's state: the control tells its parent (LVN_ITEMCHANGED).
    bool SelectListRow(HWND list, int index) override {
        if (index < 0 || index >= static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0))) {
            return false;
        }
        ::SetFocus(list);
        LVITEMA item{};
        // The mask limits the change to the selected and focused bits; any other state of the row
        // is left as it is.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return true;
    }

private:
    // The layer's dialogs are handled by their objects; the rest is the
    // dialog manager's.
    static INT_PTR CALLBACK NoProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
};

}  // namespace

// Each call returns the same object, made on the first call.
WindowBackend& SystemBackend() {
    static System* backend = new System;  // threads still running at exit use it
    return *backend;
}

}  // namespace platform::wnd
