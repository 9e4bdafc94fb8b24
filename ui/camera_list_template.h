// The template of the window that lists every camera: its controls, in tab order, in dialog
// units. The actions on the selected cameras lead the row of buttons under the list; those on
// the whole list follow, set apart.
#pragma once

#include "platform/dialog/dialog_template.h"

const DialogTemplate& CameraListTemplate();
