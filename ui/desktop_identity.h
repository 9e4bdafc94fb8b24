// Ties the running program to its desktop entry.
#pragma once

// Call once the application has started, before the first dialog.
void RegisterDesktopIdentity();
