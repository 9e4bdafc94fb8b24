#include "platform/dialog/win_app.h"

#include "platform/dialog/native_windows.h"

bool CWinApp::InitInstance() { return true; }

// Windows ties a window to its program by the program's file; there is no entry to name.
void SetDesktopEntryName(const char* /*name*/) {}

int AfxWinMain(CWinApp& app, int /*argc*/, char* /*argv*/[])
{
    native::InitCommonControls();
    app.InitInstance();
    return 0;
}
