// The window's words for a value it refuses: short, for the line beside the field, and for the
// lines of a batch file.
#pragma once

#include "operations/batch_plan.h"
#include "operations/value_checks.h"

#include <string>

namespace ui {

// What is wrong with the value, without naming the field it stands beside.
std::string RefusalWords(const operations::ValueRefusal& refusal);

// "IP address", "Mask", ...: the field a refusal belongs to, where it is not beside it.
std::string FieldWords(operations::ValueField field);

// 'IP address "198.51.100.0": The network address of 198.51.100.0/24.': the field, the value as
// given and what is wrong with it, for a refusal that stands beside no field.
std::string ValueWords(const operations::ValueRefusal& refusal);

// 'Line 3: IP address "198.51.100.0": The network address of 198.51.100.0/24.'
std::string BatchLineWords(const operations::BatchLineError& error);

}  // namespace ui
