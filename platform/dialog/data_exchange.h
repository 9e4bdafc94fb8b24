// Data exchange: binds a dialog's controls to the member wrappers that work them.
#pragma once

class CDialog;
class CComboBox;
class CIPAddressCtrl;

class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_pDlgWnd(&dialog), m_bSaveAndValidate(saveAndValidate)
    {
    }

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // false while the dialog initialises
};

// Binds the wrapper to the control with that identifier. A control of another class, or no
// control at all, is a fault in the template or the dialog and stops the program.
void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& rControl);
void DDX_Control(CDataExchange* pDX, int nIDC, CIPAddressCtrl& rControl);
