// Builds a template's control as a Qt widget: its class, text, styles and place in pixels.
#pragma once

#include "platform/dialog/dialog_template.h"

#include <functional>

class QWidget;

// Called with the control's id and its notification (BN_CLICKED, CBN_SELCHANGE, EN_CHANGE).
using ControlNotify = std::function<void(int controlId, unsigned notification)>;

// The control becomes a child of `window`, which already carries the dialog's font.
QWidget* CreateControl(const ControlTemplate& control, QWidget& window, const ControlNotify& notify);
