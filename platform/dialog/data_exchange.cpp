/*
 * Ties member wrappers to the Qt widgets of a dialog. Each DDX_Control overload finds its widget
 * through ControlOfClass and passes the handle to the wrapper's Attach. The dialog's window must
 * exist by then, which holds inside DoDataExchange as OnInitDialog runs it.
 */
#include "platform/dialog/data_exchange.h"

#include "platform/dialog/combo_box.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/ip_address_ctrl.h"
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/list_ctrl.h"
#include "platform/dialog/list_view.h"
#include "platform/dialog/progress_ctrl.h"
#include "platform/dialog/qt_handles.h"

#include <QComboBox>
#include <QProgressBar>
#include <QtGlobal>

namespace {

template <class Widget>
Widget* ControlOfClass(CDataExchange* pDX, int nIDC, const char* className)
{
    // The cast gives null for a missing control as well as for one of another type, so one test
    // covers both. className serves the message alone.
    auto* control = dynamic_cast<Widget*>(QtDlgItem(*pDX->m_pDlgWnd, nIDC));
    if (control == nullptr) {
        qFatal("DDX_Control: control %d of the template is no %s", nIDC, className);
    }
    return control;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& rControl)
{
    rControl.Attach(HandleOf(ControlOfClass<QComboBox>(pDX, nIDC, "combo box")));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CIPAddressCtrl& rControl)
{
    rControl.Attach(HandleOf(ControlOfClass<IpAddressEdit>(pDX, nIDC, "IP-address control")));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CListCtrl& rControl)
{
    rControl.Attach(HandleOf(ControlOfClass<ListView>(pDX, nIDC, "list view")));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CProgressCtrl& rControl)
{
    rControl.Attach(HandleOf(ControlOfClass<QProgressBar>(pDX, nIDC, "progress bar")));
}
