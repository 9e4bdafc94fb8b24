/*
 * Gives the application its fixed desktop entry name through the dialog layer.
 */
#include "ui/desktop_identity.h"

#include "platform/dialog/win_app.h"

void RegisterDesktopIdentity() { SetDesktopEntryName("vantrel"); }
