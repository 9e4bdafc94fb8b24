/*
 * Passes address reads and writes on to a native control, by the handle that Attach stored.
 */
#include "platform/dialog/ip_address_ctrl.h"

#include "platform/dialog/native_windows.h"

struct CIPAddressCtrl::Binding {
    native::Handle control = nullptr;

    // Asked before each use, since the stored handle does not change when its window is destroyed.
    bool Live() const { return native::IsWindow(control); }
};

CIPAddressCtrl::CIPAddressCtrl() : binding_(std::make_unique<Binding>()) {}
CIPAddressCtrl::~CIPAddressCtrl() = default;

void CIPAddressCtrl::Attach(WindowHandle control) { binding_->control = control; }

std::uint32_t CIPAddressCtrl::GetAddress() const
{
    return binding_->Live() ? native::IpAddress(binding_->control) : 0;
}

void CIPAddressCtrl::SetAddress(std::uint32_t address)
{
    if (binding_->Live()) {
        native::SetIpAddress(binding_->control, address);
    }
}
