// Data exchange: binds a dialog's controls to the member wrappers that work them.
#pragma once

class CDialog;
class CComboBox;
class CIPAddressCtrl;
class CListCtrl;
class CProgressCtrl;

// The dialogs exchange no values, only bindings: the context names the dialog being bound.
class CDataExchange {
public:
    explicit CDataExchange(CDialog& dialog) : m_pDlgWnd(&dialog) {}

    CDialog* m_pDlgWnd;
};

// Binds the wrapper to the control with that identifier. A control of another class, or no
// control at all, is a fault in the template or the dialog and stops the program.
void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& rControl);
void DDX_Control(CDataExchange* pDX, int nIDC, CIPAddressCtrl& rControl);
void DDX_Control(CDataExchange* pDX, int nIDC, CListCtrl& rControl);
void DDX_Control(CDataExchange* pDX, int nIDC, CProgressCtrl& rControl);
