// The program's string table.
#pragma once

#include "platform/dialog/string_table.h"

StringTable VantrelStringTable();
