// The program's icons: IDR_MAINFRAME from the compiled-in resources.
#pragma once

#include "platform/dialog/icon.h"

// Registers the compiled-in resources first, so that the table's paths resolve.
IconTable VantrelIconTable();
