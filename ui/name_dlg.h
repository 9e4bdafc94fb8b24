// The dialog that takes a camera's user-defined name: checked on OK as the command line checks
// it, the refusal shown below the field, and the dialog left open until it passes.
#pragma once

#include "platform/dialog/dialog.h"

#include <string>

class CNameDlg : public CDialog {
public:
    CNameDlg(std::string camera, std::string name, CDialog* pParentWnd = nullptr);
    ~CNameDlg() override;

    const MessageMap& GetMessageMap() const override;
    // The name checked; after IDOK.
    const std::string& Accepted() const { return name_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string camera_;
    std::string name_;
};
