// The template of the window that lists every camera: its controls, in tab order, in dialog
// units. A row of action buttons under the list leaves room for more.
#pragma once

#include "platform/dialog/dialog_template.h"

const DialogTemplate& CameraListTemplate();
