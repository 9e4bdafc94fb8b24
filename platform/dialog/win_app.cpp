/*
 * Starts the program: checks the environment for a display, creates the QApplication and runs
 * InitInstance, with no event loop of its own.
 */
#include "platform/dialog/win_app.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

bool CWinApp::InitInstance() { return true; }

void SetDesktopEntryName(const char* name) { QGuiApplication::setDesktopFileName(name); }

bool HasDisplayToOpen(const char* qpaPlatform, const char* waylandDisplay,
                      const char* x11Display)
{
    // One is enough: QT_QPA_PLATFORM=offscreen passes with no display at all.
    return IsSet(qpaPlatform) || IsSet(waylandDisplay) || IsSet(x11Display);
}

int AfxWinMain(CWinApp& app, int argc, char* argv[])
{
    // Without a display Qt aborts with advice to reinstall, which misleads someone on an SSH
    // session; say what is missing instead.
    if (!HasDisplayToOpen(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"),
                          std::getenv("DISPLAY"))) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                     "not set). Run it in a desktop session, or over SSH with X forwarding "
                     "(ssh -X).\n",
                     argc > 0 ? argv[0] : "vantrel");
        return 1;
    }
    // QApplication keeps a reference to this count, so it is declared first and outlives it. With
    // argc 3, Qt still sees 1.
    int programNameOnly = argc > 0 ? 1 : 0;
    // Has to exist before InitInstance, because Qt allows no widget without it.
    QApplication application(programNameOnly, argv);
    app.InitInstance();
    return 0;
}
