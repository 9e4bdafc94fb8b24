// The program's compiled-in resources: the application icon IDR_MAINFRAME.
#pragma once

// Where the icon lives in Qt's resource tree once InitVantrelResources() has run. On Windows the
// icon is the program's own resource IDR_MAINFRAME and this path is not read.
inline constexpr char kVantrelIconPath[] = ":/vantrel/vantrel.ico";

// Registers the resources with Qt (on Windows there is nothing to register). They sit in a static library, whose registration object the
// linker would drop because nothing refers to it; calling this pulls it in. Call it once before
// the first use of kVantrelIconPath; calling it again does no harm.
void InitVantrelResources();
