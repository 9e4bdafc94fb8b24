// The application object and the runner that main hands it to.
#pragma once

class CWinApp {
public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The start-up hook, called once. The base has nothing to start and returns true; the
    // result does not matter, as the program has no message loop besides its dialogs' own.
    virtual bool InitInstance();
};

// Ties the program's windows to its desktop entry, where the desktop matches them by name (a
// Wayland compositor does, for the icon); call it once the application has started.
void SetDesktopEntryName(const char* name);

// Pure: whether Qt has somewhere to open a window, judged from the environment: a platform
// named in QT_QPA_PLATFORM, or a Wayland or X display. Null or empty means unset.
bool HasDisplayToOpen(const char* qpaPlatform, const char* waylandDisplay,
                      const char* x11Display);

// Creates the Qt application (handing it only the program name: the program reads its command
// line itself), calls app.InitInstance() once and returns the exit status 0. Without a display it
// says so on standard error and returns 1 before anything starts.
int AfxWinMain(CWinApp& app, int argc, char* argv[]);
