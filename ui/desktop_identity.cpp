#include "ui/desktop_identity.h"

#include "ui/resources/resources.h"

#include <QGuiApplication>

void RegisterDesktopIdentity() {
    InitVantrelResources();
    // Wayland compositors match a window to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName("vantrel");
}
