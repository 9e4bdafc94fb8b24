// The dialog's Set: the camera named by the Mac Address field gets the address and mask of the
// dialog's fields, with the address as its gateway (the dialog has no gateway field), and the
// operator is told what became of it.
#pragma once

#include "gvcp/command_channel.h"
#include "gvcp/static_address.h"
#include "gvcp/wire.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ui {

inline constexpr std::size_t kMacTextLength = 12;

enum class MacTextRefusal { WrongLength, NotHexadecimal };

// Pure: the whole command, or why the MAC text is refused (nothing may then be sent).
std::variant<gvcp::StaticAddressCommand, MacTextRefusal> BuildSetCommand(
    std::uint16_t requestId, std::string_view macText, platform::Ipv4Value address,
    platform::Ipv4Value mask);

struct SetOutcome {
    // HostAddress: the address is one of the host's own, which a camera must not take.
    enum class Kind { Refused, HostAddress, SentWithoutWait, Acknowledged, NoAck };
    Kind kind = Kind::NoAck;
    MacTextRefusal refusal = MacTextRefusal::WrongLength;  // with Refused
    std::uint16_t status = gvcp::kStatusSuccess;           // with Acknowledged
};

// One press of Set: takes a request id, refuses or broadcasts, and waits unless the address
// is 0.0.0.0, which makes the camera drop its address and so cannot be acknowledged from it.
// An address among `hostAddresses` is refused: the camera would take the host's place.
SetOutcome RunStaticAddress(gvcp::CommandChannel& channel, std::string_view macText,
                            platform::Ipv4Value address, platform::Ipv4Value mask,
                            std::span<const platform::Ipv4Value> hostAddresses = {});

// The message box text for an outcome; empty when nothing is to be shown.
std::string SetOutcomeMessage(const SetOutcome& outcome);

}  // namespace ui
