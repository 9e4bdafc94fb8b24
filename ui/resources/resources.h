// The program's compiled-in resources: the application icon IDR_MAINFRAME.
#pragma once

// Where the icon lives in the resource tree once InitVantrelResources() has run.
inline constexpr char kVantrelIconPath[] = ":/vantrel/vantrel.ico";

// Registers the resources with Qt. They sit in a static library, whose registration object the
// linker would drop because nothing refers to it; calling this pulls it in. Call it once before
// the first use of kVantrelIconPath; calling it again does no harm.
void InitVantrelResources();
