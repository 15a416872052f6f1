/*
 * Shows a modeless progress dialog for as long as a CDownloadProgress object lives, and lets the
 * creating thread keep that window responsive without a message loop. The constructor creates the
 * dialog and records the object in a thread-local pointer. ServeOpenWindow pumps messages only
 * while that pointer names an object whose window exists. The destructor clears the pointer before
 * destroying the window.
 */
#include "startup/download_progress.h"

#include "res/resource_ids.h"
#include "startup/dialog_placement.h"
#include "config/host_window.h"

#include "platform/afx_controls.h"
#include "platform/ui.h"

namespace {

// The progress window the thread shows, while it shows one.
thread_local CDownloadProgress* openProgress = nullptr;

}  // namespace

CDownloadProgressDlg::CDownloadProgressDlg() : CDialog(res_id::kDownloadProgressDialog) {}

BOOL CDownloadProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetPreferredOwnerWindow(GetSafeHwnd());  // the update's messages are owned by it
    CenterOnHostWindow(*this);
    // The bar's 0–100 range is set here, during Create, so SetPercent can pass percentages
    // straight through.
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(res_id::kDownloadProgress))) {
        bar->SetRange(0, 100);
        bar->SetPos(0);
    }
    return TRUE;
}

CDownloadProgress::CDownloadProgress() {
    m_dialog.Create(res_id::kDownloadProgressDialog);
    // Thread-local, so ServeOpenWindow called from any other thread does nothing.
    openProgress = this;
}

CDownloadProgress::~CDownloadProgress() {
    openProgress = nullptr;
    // Create may have failed, so the window is destroyed only if one exists.
    if (m_dialog.GetSafeHwnd() != nullptr) {
        m_dialog.DestroyWindow();
    }
}

void CDownloadProgress::ServeOpenWindow() {
    if (openProgress != nullptr && openProgress->m_dialog.GetSafeHwnd() != nullptr) {
        static_cast<void>(platform::ProcessWaitingMessages());  // how many ran does not matter
    }
}

void CDownloadProgress::SetPercent(int percent) {
    if (m_dialog.GetSafeHwnd() != nullptr) {
        m_dialog.SendDlgItemMessage(res_id::kDownloadProgress, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    }
}
