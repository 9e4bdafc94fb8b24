// A dialog template as the Windows dialog manager reads it: a DLGTEMPLATEEX with its items, in
// dialog units, styles turned into the system's bits, texts in UTF-16.
#pragma once

#include "platform/dialog/dialog_template.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> DialogTemplateBytes(const DialogTemplate& dialogTemplate);
