// The filters of a file dialog as Qt's file dialog reads them: Qt takes the patterns from the
// parentheses that end each entry, so the patterns given are what goes there.
#pragma once

#include "platform/dialog/file_dialog.h"

#include <QStringList>

#include <vector>

QStringList QtNameFilters(const std::vector<FileFilter>& filters);
