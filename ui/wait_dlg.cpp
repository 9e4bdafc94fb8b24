#include "ui/wait_dlg.h"

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;
constexpr unsigned WM_APP_WORK_ENDED = WM_APP + 40;

DialogTemplate MakeWaitTemplate(const std::string& text) {
    DialogTemplate t;
    t.id = IDD_WAIT;
    t.rect = {0, 0, 220, 50};
    t.caption = "Vantrel";
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    t.controls = {
        {IDC_WAIT_TEXT, ControlClass::Static, text, {7, 9, 206, 16}, kChild | SS_LEFT | SS_NOPREFIX},
        {IDCANCEL, ControlClass::Button, "Cancel", {163, 29, 50, 14},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

}  // namespace

CWaitDlg::CWaitDlg(const std::string& text, Work work, CDialog* pParentWnd)
    : WaitTemplate{MakeWaitTemplate(text)}, CDialog(waitTemplate, pParentWnd), work_(std::move(work)) {}

CWaitDlg::~CWaitDlg() {
    stop_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

const MessageMap& CWaitDlg::GetMessageMap() const {
    static const MessageMap messageMap{
        MessageMapEntry::ForMessage(WM_APP_WORK_ENDED, &CWaitDlg::OnWorkEnded),
    };
    return messageMap;
}

bool CWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    worker_ = std::thread([this] {
        work_([this] { return stop_.load(); });
        PostMessage(WM_APP_WORK_ENDED);
    });
    return true;
}

// Enter does not end the wait: only the work's end does.
void CWaitDlg::OnOK() {}

// The wait goes on until the work has heeded the stop, so that nothing it does outlives it.
void CWaitDlg::OnCancel() { stop_ = true; }

LRESULT CWaitDlg::OnWorkEnded(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    EndDialog(stop_ ? IDCANCEL : IDOK);
    return 0;
}
