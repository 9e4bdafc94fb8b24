/*
 * Passes address reads and writes on to the Qt edit control that Attach bound.
 */
#include "platform/dialog/ip_address_ctrl.h"

#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/qt_handles.h"

#include <QPointer>

struct CIPAddressCtrl::Binding {
    // QPointer turns null when the widget is destroyed, which the checks below rely on.
    QPointer<IpAddressEdit> control;
};

CIPAddressCtrl::CIPAddressCtrl() : binding_(std::make_unique<Binding>()) {}
CIPAddressCtrl::~CIPAddressCtrl() = default;

void CIPAddressCtrl::Attach(WindowHandle control)
{
    // A widget of another class gives null here, which leaves the wrapper unbound.
    binding_->control = dynamic_cast<IpAddressEdit*>(QtWidget(control));
}

std::uint32_t CIPAddressCtrl::GetAddress() const
{
    return binding_->control ? binding_->control->Address() : 0;
}

void CIPAddressCtrl::SetAddress(std::uint32_t address)
{
    if (binding_->control) {
        binding_->control->SetAddress(address);
    }
}
