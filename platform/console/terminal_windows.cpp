/*
 * Asks the C runtime whether the descriptor behind stderr is a character device.
 */
#include "platform/console/terminal.h"

#include <cstdio>
#include <io.h>

namespace platform {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace platform
