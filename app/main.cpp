#include "app/vantrel_app.h"

namespace {
CVantrelApp theApp;
}

int main(int argc, char* argv[]) { return AfxWinMain(theApp, argc, argv); }
