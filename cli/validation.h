// The checks every value a person gives passes before anything is sent. Each refusal is one
// line that names the bad value.
#pragma once

#include "cli/value_text.h"
#include "gvcp/addresses.h"
#include "operations/addressing.h"
#include "operations/value_checks.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

// A value, or the line that says why it is refused.
template <typename T>
using Checked = std::variant<T, std::string>;

template <typename T>
const std::string* RefusalOf(const Checked<T>& checked) {
    return std::get_if<std::string>(&checked);
}

// The one line that says why a value is refused, naming the value.
std::string RefusalText(const operations::ValueRefusal& refusal);

// The checks of operations/value_checks.h, each refusal worded.
Checked<gvcp::MacAddress> CheckMac(std::string_view text);

// Address, mask and an optional gateway (absent or empty: none), checked in this order. A mask
// of /0, /31 or /32 is refused: a camera under it shares no subnet with the host it works for.
Checked<operations::Addressing> CheckAddressing(std::string_view ip, std::string_view mask,
                                    std::optional<std::string_view> gateway);

// MAC, address, mask and an optional gateway (absent or empty: none), checked in this order.
Checked<operations::Assignment> CheckAssignment(std::string_view mac, std::string_view ip,
                                    std::string_view mask, std::optional<std::string_view> gateway);

// Why a camera may not take `address` under `mask`: the address is the host's own, or the mask
// leaves the host out of a subnet of the host's that holds the address. None when it may.
std::optional<std::string> HostAddressRefusal(platform::Ipv4Value address, platform::Ipv4Value mask,
                                              const std::vector<platform::Ipv4Interface>& host);

// A camera named by its MAC (found by a discovery) or by its current address.
using Target = std::variant<gvcp::MacAddress, platform::Ipv4Value>;
Checked<Target> CheckTarget(std::string_view text);

// Why `target` names no single camera from this host: it is the broadcast address of one of the
// host's subnets. None when it may be one camera's.
std::optional<std::string> TargetOnHostRefusal(const Target& target,
                                               const std::vector<platform::Ipv4Interface>& host);

// Why `text` cannot be a user-defined name (at most 16 bytes of printable ASCII); none when it
// can.
std::optional<std::string> UserDefinedNameRefusal(std::string_view text);

inline constexpr std::chrono::milliseconds kLongestWait{60'000};
Checked<std::chrono::milliseconds> CheckWait(std::string_view text);

// The unicast target of a scan: any address one host can have, loopback included.
Checked<platform::Ipv4Value> CheckUnicastTarget(std::string_view text);

// The broadcast interface of that name, from the host's interface list; refused with what keeps
// it from broadcasting.
Checked<platform::Ipv4Interface> CheckInterface(std::string_view name,
                                                const std::vector<platform::Ipv4Interface>& host);

}  // namespace cli
