// The "Downloading..." window of the adapter-program update: a modeless
// dialog shown while the object lives, with a progress bar from 0 to 100.
// The thread that shows it writes the firmware meanwhile and runs no message
// loop: it serves the window between its blocks (ServeOpenWindow), so that
// the window paints and answers.
#pragma once

#include "platform/afx.h"

class CDownloadProgressDlg : public CDialog {
public:
    CDownloadProgressDlg();

protected:
    BOOL OnInitDialog() override;
};

class CDownloadProgress {
public:
    CDownloadProgress();
    ~CDownloadProgress();
    CDownloadProgress(const CDownloadProgress&) = delete;
    CDownloadProgress& operator=(const CDownloadProgress&) = delete;

    void SetPercent(int percent);
    // Runs the messages waiting for the calling thread's windows while it
    // shows a progress window; nothing otherwise.
    static void ServeOpenWindow();

private:
    CDownloadProgressDlg m_dialog;
};
