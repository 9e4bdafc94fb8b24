/*
 * Returns the help as one literal joined from adjacent pieces, each carrying its own newline.
 * Nothing in it is derived from the options the program accepts, so a changed option has to be
 * changed here by hand.
 */
#include "ui/launch_help.h"

namespace ui {

std::string LaunchHelp() {
    return "Usage: vantrel [--all-cameras]\n"
           "\n"
           "Finds GigE Vision cameras on the local network and gives one a static IP address, in\n"
           "a dialog. It broadcasts a discovery (UDP port 3956) as soon as the dialog opens.\n"
           "\n"
           "Options:\n"
           "  --all-cameras  also opens the window that lists every camera\n"
           "  -h, --help     prints this help and ends\n"
           "\n"
           "It needs a display (DISPLAY or WAYLAND_DISPLAY); over SSH, connect with ssh -X.\n"
           "Without one, vantrel-cli finds and addresses cameras from the command line\n"
           "(vantrel-cli --help).\n";
}

}  // namespace ui
