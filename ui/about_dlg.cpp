/*
 * Shows the About box from its template; it handles no messages itself and leaves data exchange to
 * the base dialog.
 */
#include "ui/about_dlg.h"

#include "ui/about_dialog_template.h"

CAboutDlg::CAboutDlg(CDialog* pParentWnd) : CDialog(AboutDialogTemplate(), pParentWnd) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap& CAboutDlg::GetMessageMap() const {
    static const MessageMap messageMap;
    return messageMap;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
