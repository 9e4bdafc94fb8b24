/*
 * Forwards the wrapper's calls to the QProgressBar bound by Attach, testing the pointer each time
 * and answering 0 without a bar.
 */
#include "platform/dialog/progress_ctrl.h"

#include "platform/dialog/qt_handles.h"

#include <QPointer>
#include <QProgressBar>

#include <algorithm>

struct CProgressCtrl::Binding {
    // QPointer becomes null by itself when the bar is deleted, so the wrapper may outlive the
    // window.
    QPointer<QProgressBar> control;
};

CProgressCtrl::CProgressCtrl() : binding_(std::make_unique<Binding>()) {}
CProgressCtrl::~CProgressCtrl() = default;

void CProgressCtrl::Attach(WindowHandle control)
{
    // A widget of another kind casts to null and leaves the wrapper unbound.
    binding_->control = qobject_cast<QProgressBar*>(QtWidget(control));
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (binding_->control) {
        binding_->control->setRange(nLower, nUpper);
    }
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = binding_->control ? binding_->control->minimum() : 0;
    nUpper = binding_->control ? binding_->control->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos)
{
    if (!binding_->control) {
        return 0;
    }
    // Read before the change: in 0..100 at 40, SetPos(150) moves to 100 and returns 40.
    const int before = binding_->control->value();
    // Qt ignores a value outside the range; the bar is held at the range's nearer end instead.
    binding_->control->setValue(std::clamp(nPos, binding_->control->minimum(), binding_->control->maximum()));
    return before;
}

int CProgressCtrl::GetPos() const { return binding_->control ? binding_->control->value() : 0; }
