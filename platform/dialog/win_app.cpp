#include "platform/dialog/win_app.h"

#include <QApplication>

bool CWinApp::InitInstance() { return true; }

int AfxWinMain(CWinApp& app, int argc, char* argv[])
{
    int programNameOnly = argc > 0 ? 1 : 0;
    QApplication application(programNameOnly, argv);
    app.InitInstance();
    return 0;
}
