// Ties the running program to its desktop entry.
#pragma once

// Call once the application object's Qt application exists, before the first dialog.
void RegisterDesktopIdentity();
