/*
 * Shows the camera and its present name, and replaces name_ only with text that passed the check,
 * so after Cancel it still holds the name passed in.
 */
#include "ui/name_dlg.h"

#include "operations/value_checks.h"
#include "ui/camera_values_resource.h"
#include "ui/value_dialog_templates.h"
#include "ui/value_words.h"

CNameDlg::CNameDlg(std::string camera, std::string name, CDialog* pParentWnd)
    : CDialog(NameDialogTemplate(), pParentWnd), camera_(std::move(camera)), name_(std::move(name)) {}

CNameDlg::~CNameDlg() = default;

const MessageMap& CNameDlg::GetMessageMap() const {
    static const MessageMap messageMap;
    return messageMap;
}

bool CNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_VALUE_CAMERA, camera_);
    SetDlgItemText(IDC_VALUE_NAME, name_);
    return true;
}

void CNameDlg::OnOK() {
    const std::string name = GetDlgItemText(IDC_VALUE_NAME);
    if (const auto refusal = operations::UserDefinedNameRefusal(name)) {
        SetDlgItemText(IDC_VALUE_NAME_REFUSAL, ui::RefusalWords(*refusal));
        // Returning without CDialog::OnOK() keeps the dialog open for another try, with name_
        // unchanged.
        return;
    }
    name_ = name;
    CDialog::OnOK();
}
