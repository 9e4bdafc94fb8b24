// The paint context of a dialog's window, for a WM_PAINT handler.
#pragma once

#include "platform/dialog/handles.h"

#include <memory>

class CDialog;

class CPaintDC {
public:
    // Begins painting the dialog's window. Outside the window's own paint, and so outside a
    // WM_PAINT that the window sent, the context draws nothing.
    explicit CPaintDC(CDialog* dialog);
    ~CPaintDC();  // ends painting
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const;  // nullptr when the context draws nothing

    // Draws the icon at its standard size with its top-left corner at (x, y) of the client area.
    bool DrawIcon(int x, int y, HICON icon);

private:
    struct Painting;  // begun by the constructor, ended by the destructor
    std::unique_ptr<Painting> painting_;
};
