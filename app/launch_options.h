// What the program is asked for on its command line: the one option of the desktop app.
#pragma once

struct LaunchOptions {
    bool allCameras = false;  // --all-cameras: the window that lists every camera opens too
    bool help = false;        // -h, --help: the help is printed and nothing opens
};

// Pure: the options among the arguments; anything else there (such as what a desktop passes
// along) is left alone.
LaunchOptions ReadLaunchOptions(int argc, const char* const argv[]);
