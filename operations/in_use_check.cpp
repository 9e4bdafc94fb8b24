/*
 * Finds out whether another application holds a camera by reading three of its registers through
 * frames sent to its MAC. PathFor says beforehand whether the camera can be asked at all.
 * CheckInUse opens the path, makes the reads in a fixed order and hands them to JudgeReadings,
 * which works on the values alone. The MAC registers come before the privilege register, because
 * the privilege counts only once the answering device has proved to be the expected one. The first
 * read that fails ends the sequence, and the reads after it stay empty.
 */
#include "operations/in_use_check.h"

#include "gvcp/bootstrap_registers.h"
#include "hostnet/subnet.h"

#include <algorithm>

namespace operations {
namespace {

constexpr gvcp::RegisterAddress kMacHighRegister = 0x0008;  // the MAC's first two bytes, low half
constexpr gvcp::RegisterAddress kMacLowRegister = 0x000C;   // its last four bytes

InUseCheck Verdict(InUseCheck::State state, InUseCheck::Basis basis) {
    InUseCheck check;
    check.state = state;
    check.basis = basis;
    return check;
}

// The failure of a read as a verdict; none when it succeeded.
std::optional<InUseCheck> Failure(const gvcp::CommandResult<std::uint32_t>& reading) {
    if (reading.Done()) {
        return std::nullopt;
    }
    // Only a refusal with AccessDenied says something about control. A refusal with another status
    // goes on to CannotTell, like any other failed read, and keeps its outcome in `command`.
    if (reading.outcome.kind == gvcp::CommandOutcome::Kind::Refused &&
        reading.outcome.status == gvcp::Status::AccessDenied) {
        return Verdict(InUseCheck::State::InUse, InUseCheck::Basis::AccessDenied);
    }
    InUseCheck check = Verdict(InUseCheck::State::CannotTell, InUseCheck::Basis::ReadFailed);
    check.command = reading.outcome;
    return check;
}

// The upper half of `high` is cut off by the casts: high 0x00000011 and low 0x22334455 give
// 00:11:22:33:44:55.
gvcp::MacAddress MacOf(std::uint32_t high, std::uint32_t low) {
    return gvcp::MacAddress({static_cast<std::uint8_t>(high >> 8), static_cast<std::uint8_t>(high),
                             static_cast<std::uint8_t>(low >> 24),
                             static_cast<std::uint8_t>(low >> 16),
                             static_cast<std::uint8_t>(low >> 8), static_cast<std::uint8_t>(low)});
}

// The host's address on the subnet of `address` through interface `index`; none when the
// interface has no such subnet.
const platform::Ipv4Interface* EntryHolding(platform::Ipv4Value address,
                                            platform::InterfaceIndex index,
                                            const std::vector<platform::Ipv4Interface>& host) {
    // The index must match as well as the subnet, since two interfaces of the host may have the
    // same subnet. The pointer returned points into `host` and is good only while that vector is
    // unchanged.
    const auto found = std::find_if(host.begin(), host.end(), [&](const auto& entry) {
        return entry.index == index && hostnet::InSubnet(address, entry.address, entry.mask);
    });
    return found == host.end() ? nullptr : &*found;
}

}  // namespace

CheckPath PathFor(const Adoption& adoption, const std::vector<platform::Ipv4Interface>& host) {
    const platform::Ipv4Value address = adoption.camera.address;
    const platform::Ipv4Interface* entry = EntryHolding(address, adoption.interfaceIndex, host);
    // This test must stay ahead of the next ones, which dereference `entry`.
    if (address == 0 || entry == nullptr) {
        return CheckPath::None;
    }
    const bool edge = hostnet::HasNetworkAndBroadcast(entry->mask) &&
                      (address == hostnet::NetworkAddress(entry->address, entry->mask) ||
                       address == hostnet::BroadcastAddress(entry->address, entry->mask));
    // Every interface is searched, not just the one the camera answered on.
    const bool hostOwn = std::any_of(host.begin(), host.end(), [address](const auto& other) {
        return other.address == address;
    });
    return edge || hostOwn ? CheckPath::None : CheckPath::ByMac;
}

InUseCheck JudgeReadings(const gvcp::MacAddress& expected, const InUseReadings& readings) {
    if (auto failed = Failure(readings.macHigh)) {
        return *failed;
    }
    // CheckInUse fills macLow whenever macHigh succeeded, so this covers readings put together
    // elsewhere and guards the dereference below.
    if (!readings.macLow) {
        return Verdict(InUseCheck::State::CannotTell, InUseCheck::Basis::ReadFailed);
    }
    if (auto failed = Failure(*readings.macLow)) {
        return *failed;
    }
    const gvcp::MacAddress answered = MacOf(readings.macHigh.value, readings.macLow->value);
    if (answered != expected) {
        InUseCheck check = Verdict(InUseCheck::State::CannotTell, InUseCheck::Basis::AnotherDevice);
        check.answeredBy = answered;
        return check;
    }
    if (!readings.privilege) {
        return Verdict(InUseCheck::State::CannotTell, InUseCheck::Basis::ReadFailed);
    }
    if (auto failed = Failure(*readings.privilege)) {
        return *failed;
    }
    // Other bits of the register do not make a camera InUse; the whole value is still kept in
    // `privilege`.
    const std::uint32_t held = readings.privilege->value & (gvcp::bootstrap::kPrivilegeControl |
                                                            gvcp::bootstrap::kPrivilegeExclusive);
    InUseCheck check = Verdict(held != 0 ? InUseCheck::State::InUse : InUseCheck::State::Free,
                               InUseCheck::Basis::Privilege);
    check.privilege = readings.privilege->value;
    return check;
}

std::optional<InUseCheck> CheckInUse(const Adoption& adoption, CheckPath path,
                                     const std::vector<platform::Ipv4Interface>& host,
                                     const InUseContext& context) {
    InUseCheck check;
    check.path = path;
    if (path == CheckPath::None) {
        return check;
    }
    // An empty std::function throws when called, so it is tested first; without one the check runs
    // to its end.
    const auto stopped = [&context] { return context.stopRequested && context.stopRequested(); };
    if (stopped()) {
        return std::nullopt;
    }
    const platform::Ipv4Value address = adoption.camera.address;
    const platform::Ipv4Interface* entry = EntryHolding(address, adoption.interfaceIndex, host);
    PathByMac opened = context.openPathByMac(DeviceOnLink{
        adoption.interfaceIndex, entry == nullptr ? 0 : entry->address, adoption.camera.mac,
        {address, context.port}});
    if (const auto* failure = std::get_if<hostnet::LinkProbeFailure>(&opened)) {
        // Verdict builds a fresh InUseCheck whose path is None, so the path has to be set again,
        // here and after JudgeReadings.
        check = Verdict(InUseCheck::State::CannotTell, InUseCheck::Basis::NoPathByMac);
        check.path = path;
        check.pathFailure = *failure;
        return check;
    }
    gvcp::RegisterClient client({address, context.port, context.tryWindow, context.tries},
                                std::get<gvcp::CommandSender>(std::move(opened)));
    InUseReadings readings{client.ReadRegister(kMacHighRegister), std::nullopt, std::nullopt};
    // A stop between two reads gives none instead of a verdict on half the readings, which
    // JudgeReadings would report as ReadFailed. After the last read no stop is asked for, as the
    // answer is then complete.
    if (readings.macHigh.Done()) {
        if (stopped()) {
            return std::nullopt;
        }
        readings.macLow = client.ReadRegister(kMacLowRegister);
        if (readings.macLow->Done()) {
            if (stopped()) {
                return std::nullopt;
            }
            readings.privilege = client.ReadRegister(gvcp::bootstrap::kControlChannelPrivilege);
        }
    }
    check = JudgeReadings(adoption.camera.mac, readings);
    check.path = path;
    return check;
}

}  // namespace operations
