#include "app/vantrel_app.h"

#include "platform/dialog/icon.h"
#include "platform/dialog/string_table.h"
#include "ui/desktop_identity.h"
#include "ui/icon_table.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"

bool CVantrelApp::InitInstance() {
    CWinApp::InitInstance();
    // POSIX sockets need no start-up or clean-up, so there is no socket start-up that could fail
    // before the dialog.
    RegisterDesktopIdentity();
    const ScopedStringTable strings(VantrelStringTable());
    const ScopedIconTable icons(VantrelIconTable());

    CVantrelDlg dialog;
    dialog.DoModal();
    return false;
}
