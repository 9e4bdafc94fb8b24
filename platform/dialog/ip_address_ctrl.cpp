#include "platform/dialog/ip_address_ctrl.h"

#include "platform/dialog/ip_address_edit.h"

CIPAddressCtrl::CIPAddressCtrl() = default;
CIPAddressCtrl::~CIPAddressCtrl() = default;

void CIPAddressCtrl::Attach(IpAddressEdit* control) { control_ = control; }

std::uint32_t CIPAddressCtrl::GetAddress() const { return control_ ? control_->Address() : 0; }

void CIPAddressCtrl::SetAddress(std::uint32_t address)
{
    if (control_) {
        control_->SetAddress(address);
    }
}
