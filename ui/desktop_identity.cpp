#include "ui/desktop_identity.h"

#include <QGuiApplication>

void RegisterDesktopIdentity() {
    // Wayland compositors match a window to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName("vantrel");
}
