// The About box's template: its window and controls, in tab order, in dialog units.
#pragma once

#include "platform/dialog/dialog_template.h"

const DialogTemplate& AboutDialogTemplate();
