// The window of the innermost dialog running modally (Windows), which owns the message boxes
// shown meanwhile; null while none runs.
#pragma once

#include "platform/dialog/handles.h"

WindowHandle InnermostModalWindow();
