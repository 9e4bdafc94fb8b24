// The wrapper of an IP-address control. Address values are 32-bit, host order, first octet in
// the most significant byte.
#pragma once

#include "platform/dialog/handles.h"

#include <cstdint>
#include <memory>

class CIPAddressCtrl {
public:
    CIPAddressCtrl();
    ~CIPAddressCtrl();

    std::uint32_t GetAddress() const;  // a blank field counts as 0, a blank control reads as 0
    void SetAddress(std::uint32_t address);

    // Done by DDX_Control; until then (and after the window is gone) the wrapper does nothing.
    void Attach(WindowHandle control);

private:
    struct Binding;  // the control as the system's framework code holds it
    std::unique_ptr<Binding> binding_;
};
