/*
 * Keeps the plain handle from Attach and asks the system before each use whether it still names a
 * window, since the handle does not clear itself.
 */
#include "platform/dialog/progress_ctrl.h"

#include "platform/dialog/native_windows.h"

struct CProgressCtrl::Binding {
    native::Handle control = nullptr;

    // The system reuses no handle of a live window, so a gone window is told by its handle.
    bool Live() const { return native::IsWindow(control); }
};

CProgressCtrl::CProgressCtrl() : binding_(std::make_unique<Binding>()) {}
CProgressCtrl::~CProgressCtrl() = default;

void CProgressCtrl::Attach(WindowHandle control) { binding_->control = control; }

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (binding_->Live()) {
        native::ProgressSetRange(binding_->control, nLower, nUpper);
    }
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    // Set first, so that the caller gets 0 and 0 when no live control is bound.
    nLower = 0;
    nUpper = 0;
    if (binding_->Live()) {
        native::ProgressRange(binding_->control, nLower, nUpper);
    }
}

int CProgressCtrl::SetPos(int nPos)
{
    // A 0 can mean either that the bar stood at 0 or that there is no control.
    return binding_->Live() ? native::ProgressSetPos(binding_->control, nPos) : 0;
}

int CProgressCtrl::GetPos() const { return binding_->Live() ? native::ProgressPos(binding_->control) : 0; }
