// The About box: the icon, the program's name and version, and OK.
#pragma once

#include "platform/dialog/dialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CDialog* pParentWnd = nullptr);
    ~CAboutDlg() override;

    const MessageMap& GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
