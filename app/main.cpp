#include "app/launch_options.h"
#include "app/vantrel_app.h"
#include "ui/launch_help.h"

#include <cstdio>

namespace {
CVantrelApp theApp;
}

int main(int argc, char* argv[]) {
    const LaunchOptions options = ReadLaunchOptions(argc, argv);
    // Before the display is looked for, so that the help shows where no window can open.
    if (options.help) {
        std::fputs(ui::LaunchHelp().c_str(), stdout);
        return 0;
    }
    theApp.SetLaunchOptions(options);
    return AfxWinMain(theApp, argc, argv);
}
