// What is wrong with a line of a batch file, in one line.
#pragma once

#include "operations/batch_plan.h"

#include <string>

namespace cli {

std::string BatchErrorText(const operations::BatchLineError& error);

}  // namespace cli
