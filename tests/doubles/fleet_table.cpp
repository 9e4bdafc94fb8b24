/*
 * Keeps a list of cameras, each an identity with a ready-made discovery acknowledge, and decides
 * which of them a datagram concerns. Readdress is the one place that changes an address, and it
 * rebuilds the acknowledge in the same step so that the two agree. A discovery then costs only a
 * change of id per hearing camera.
 */
#include "tests/doubles/fleet_table.h"

#include "gvcp/wire.h"
#include "platform/net/ipv4.h"
#include "tests/doubles/device_layout.h"

#include <algorithm>
#include <string>

namespace doubles {
namespace {

// "FL" and the camera's number, at least six digits.
std::string SerialNumber(std::size_t index) {
    // Index 0 gives "FL000001". Index 999999 gives seven digits, "FL1000000"; the min keeps the
    // unsigned subtraction from wrapping there.
    const std::string number = std::to_string(index + 1);
    constexpr std::size_t kDigits = 6;
    return "FL" + std::string(kDigits - std::min(kDigits, number.size()), '0') + number;
}

}  // namespace

bool Hears(const IpConfiguration& own, platform::Ipv4Value destination) {
    return destination == platform::kLimitedBroadcast || destination == own.ip ||
           destination == (own.ip | ~own.mask);
}

std::optional<std::uint16_t> DiscoveryRequestId(std::span<const std::uint8_t> command) {
    using namespace layout;
    // The size test must come first, as the reads after it reach up to byte 7.
    if (command.size() < kHeaderSize || command[0] != kCommandKey ||
        gvcp::ReadU16(command, kCommandCodeOffset) != kDiscoveryCommandCode) {
        return std::nullopt;
    }
    return gvcp::ReadU16(command, kRequestIdOffset);
}

FleetTable::FleetTable(const std::vector<IpConfiguration>& addresses, const Mac& firstMac,
                       const std::string& manufacturer, const std::string& model) {
    cameras_.reserve(addresses.size());
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        DeviceIdentity identity;
        identity.mac = MacPlus(firstMac, index);
        identity.manufacturer = manufacturer;
        identity.model = model;
        identity.serialNumber = SerialNumber(index);
        // The entry goes in with an empty acknowledge, and Readdress fills it in; it indexes
        // cameras_, so the entry must exist by then.
        cameras_.push_back(Entry{std::move(identity), {}});
        Readdress(index, addresses[index]);
    }
}

IpConfiguration FleetTable::ConfigurationOf(std::size_t index) const {
    const DeviceIdentity& identity = cameras_[index].identity;
    return IpConfiguration{identity.ip, identity.mask, identity.gateway};
}

std::vector<std::size_t> FleetTable::Hearing(platform::Ipv4Value destination) const {
    std::vector<std::size_t> hearing;
    for (std::size_t index = 0; index < cameras_.size(); ++index) {
        if (Hears(ConfigurationOf(index), destination)) {
            hearing.push_back(index);
        }
    }
    return hearing;
}

std::span<const std::uint8_t> FleetTable::DiscoveryAck(std::size_t index, std::uint16_t requestId) {
    Bytes& ack = cameras_[index].discoveryAck;
    // Patches the stored bytes in place, so a span handed out earlier for this camera shows the
    // new id too.
    gvcp::WriteU16(ack, layout::kAckIdOffset, requestId);
    return ack;
}

std::optional<FleetReaddress> FleetTable::StaticAddressFor(std::span<const std::uint8_t> command,
                                                           platform::Ipv4Value destination) const {
    for (std::size_t index = 0; index < cameras_.size(); ++index) {
        if (const auto requested = RequestedConfiguration(command, cameras_[index].identity.mac)) {
            // The search ends here instead of going on, since the MACs count up and no other
            // camera is meant.
            if (!Hears(ConfigurationOf(index), destination)) {
                return std::nullopt;
            }
            return FleetReaddress{index, *requested};
        }
    }
    return std::nullopt;
}

void FleetTable::Readdress(std::size_t index, const IpConfiguration& configuration) {
    Entry& camera = cameras_[index];
    camera.identity.ip = configuration.ip;
    camera.identity.mask = configuration.mask;
    camera.identity.gateway = configuration.gateway;
    // Id 0 is a placeholder that the member DiscoveryAck overwrites. The qualifier is needed
    // because that member hides the free function of the same name.
    camera.discoveryAck = doubles::DiscoveryAck(0, camera.identity);
}

bool FleetTable::Holds(platform::Ipv4Value ip) const {
    // Two cameras may hold the same address, so a caller giving up an old one asks here, after
    // Readdress, whether it is still in use.
    return std::any_of(cameras_.begin(), cameras_.end(),
                       [ip](const Entry& camera) { return camera.identity.ip == ip; });
}

}  // namespace doubles
