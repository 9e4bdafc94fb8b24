#include "app/launch_options.h"

#include <CLI/CLI.hpp>

LaunchOptions ReadLaunchOptions(int argc, const char* const argv[]) {
    LaunchOptions options;
    CLI::App line;
    line.allow_extras();
    line.set_help_flag();
    line.add_flag("--all-cameras", options.allCameras);
    line.add_flag("-h,--help", options.help);
    try {
        line.parse(argc, argv);
    } catch (const CLI::ParseError&) {
        return LaunchOptions{};
    }
    return options;
}
