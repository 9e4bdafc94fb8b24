// The wrapper of a progress bar: filled as far as its position lies within its range.
#pragma once

#include "platform/dialog/handles.h"

#include <memory>

class CProgressCtrl {
public:
    CProgressCtrl();
    ~CProgressCtrl();

    // A new control's range is 0..100 at position 0. A position outside the range is held at
    // its nearer end.
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos);  // returns the position before
    int GetPos() const;

    // Done by DDX_Control; until then (and after the window is gone) the wrapper does nothing.
    void Attach(WindowHandle control);

private:
    struct Binding;  // the control as the system's framework code holds it
    std::unique_ptr<Binding> binding_;
};
