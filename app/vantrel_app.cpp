#include "app/vantrel_app.h"

#include "platform/dialog/icon.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/string_table.h"
#include "ui/desktop_identity.h"
#include "ui/icon_table.h"
#include "ui/resource.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"

#include <utility>

bool CVantrelApp::InitInstance() {
    CWinApp::InitInstance();
    const ScopedStringTable strings(VantrelStringTable());
    // Without a socket layer the program ends before any dialog opens or anything is sent. The
    // layer is started once and cleaned up once at exit, after the last socket has closed.
    if (!startSocketLayer_()) {
        AfxMessageBox(LoadString(IDP_SOCKETS_INIT_FAILED));
        return false;
    }
    RegisterDesktopIdentity();
    const ScopedIconTable icons(VantrelIconTable());

    VantrelDlgEnvironment environment;
    environment.openAllCameras = launch_.allCameras;
    CVantrelDlg dialog(std::move(environment));
    dialog.DoModal();
    return false;
}
