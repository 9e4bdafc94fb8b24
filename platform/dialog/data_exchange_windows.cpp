/*
 * Ties member wrappers to the native controls of a dialog. Each DDX_Control overload names the
 * window class it expects, ControlOfClass compares that with the class of the control found, and
 * Attach receives the handle.
 */
#include "platform/dialog/data_exchange.h"

#include "platform/dialog/combo_box.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/ip_address_ctrl.h"
#include "platform/dialog/list_ctrl.h"
#include "platform/dialog/progress_ctrl.h"
#include "platform/dialog/native_windows.h"

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace {

// Takes copies, since both texts are lowered in place: "SysListView32" and "SYSLISTVIEW32" both
// become "syslistview32" and match.
bool SameClassName(std::wstring name, std::wstring expected)
{
    // Window class names are compared without regard to case.
    for (std::wstring* text : {&name, &expected}) {
        for (wchar_t& character : *text) {
            character = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(character)));
        }
    }
    return name == expected;
}

WindowHandle ControlOfClass(CDataExchange* pDX, int nIDC, const wchar_t* className, const char* kind)
{
    const WindowHandle control = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    // The null test stands first, so that ClassName is asked only about a control that was found.
    if (control == nullptr || !SameClassName(native::ClassName(control), className)) {
        std::fprintf(stderr, "DDX_Control: control %d of the template is no %s\n", nIDC, kind);
        // Ends the program here, so a caller never attaches a null or wrong handle.
        std::abort();
    }
    return control;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& rControl)
{
    rControl.Attach(ControlOfClass(pDX, nIDC, L"ComboBox", "combo box"));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CIPAddressCtrl& rControl)
{
    rControl.Attach(ControlOfClass(pDX, nIDC, L"SysIPAddress32", "IP-address control"));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CProgressCtrl& rControl)
{
    rControl.Attach(ControlOfClass(pDX, nIDC, L"msctls_progress32", "progress bar"));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CListCtrl& rControl)
{
    rControl.Attach(ControlOfClass(pDX, nIDC, L"SysListView32", "list view"));
}
