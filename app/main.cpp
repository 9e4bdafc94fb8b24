#include "app/launch_options.h"
#include "app/vantrel_app.h"

namespace {
CVantrelApp theApp;
}

int main(int argc, char* argv[]) {
    theApp.SetLaunchOptions(ReadLaunchOptions(argc, argv));
    return AfxWinMain(theApp, argc, argv);
}
