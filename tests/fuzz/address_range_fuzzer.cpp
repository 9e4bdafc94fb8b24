// Any --range an operator gives adopt, with any cameras found: the parser and the planner never
// crash; an accepted range formats back to itself; a range the plan takes has its first address
// no later than its last and lies inside the subnet of each interface in scope; each new address
// is a usable, free address of its interface's subnet, and inside the range.
// Input: the number of cameras (1 byte), each camera as the last byte of its MAC and its address
// (5 bytes), then the range as typed.
#include "cli/value_text.h"
#include "operations/adopt_plan.h"
#include "hostnet/subnet.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/property.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using fuzz::Require;
using platform::Ipv4Interface;

constexpr std::size_t kCameraBytes = 5;
constexpr std::size_t kMostCameras = 8;

// Three NICs that broadcast, one with a wide subnet, and loopback.
const std::vector<Ipv4Interface> kHost{
    {"lo", 1, 0x7F000001, 0xFF000000, true, true, false, true},
    {"eth0", 2, 0xC0000201, 0xFFFFFF00, true, false, true, true},  // 192.0.2.1/24
    {"eth1", 3, 0xC6336401, 0xFFFFFF80, true, false, true, true},  // 198.51.100.1/25
    {"eth2", 4, 0x0A000001, 0xFF000000, true, false, true, true}};  // 10.0.0.1/8

std::string Formatted(const operations::AddressRange& range) {
    return cli::Dotted(range.first) + "-" + cli::Dotted(range.last);
}

const Ipv4Interface& InterfaceOf(platform::InterfaceIndex index) {
    return *std::find_if(kHost.begin(), kHost.end(), [index](const Ipv4Interface& entry) {
        return entry.index == index && entry.broadcast;
    });
}

void CheckPlan(const operations::PlanInput& input, const operations::AdoptPlan& plan) {
    std::set<platform::Ipv4Value> taken;
    for (const Ipv4Interface& entry : kHost) {
        taken.insert(entry.address);
    }
    for (const operations::FoundCamera& camera : plan.kept) {
        taken.insert(camera.address);
    }
    for (const operations::Adoption& adoption : plan.adoptions) {
        const Ipv4Interface& entry = InterfaceOf(adoption.interfaceIndex);
        const platform::Ipv4Value address = adoption.newAddress;
        Require(adoption.newMask == entry.mask, "a new address comes with its interface's mask");
        Require(hostnet::InSubnet(address, entry.address, entry.mask), "a new address lies in its interface's subnet");
        Require(address != hostnet::NetworkAddress(entry.address, entry.mask) &&
                    address != hostnet::BroadcastAddress(entry.address, entry.mask),
                "a new address is neither the network nor the broadcast address");
        Require(!input.range || (address >= input.range->first && address <= input.range->last),
                "a new address lies in the range given");
        Require(taken.insert(address).second, "a new address is held by no host, no kept camera and no other camera");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (input.empty()) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(input[0] % (kMostCameras + 1), (input.size() - 1) / kCameraBytes);
    operations::PlanInput plan;
    plan.interfaces = kHost;
    for (std::size_t at = 0; at < count; ++at) {
        const std::size_t offset = 1 + at * kCameraBytes;
        const fuzz::Ipv4 address = fuzz::TakeU32(input, offset + 1);
        const platform::InterfaceIndex index = 2 + input[offset] % 3;
        plan.cameras.push_back(operations::FoundCamera{gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, input[offset]}),
                                                address, 0xFFFFFF00, {index}});
    }
    const auto text = input.subspan(1 + count * kCameraBytes);
    const std::string_view typed(reinterpret_cast<const char*>(text.data()), text.size());

    plan.range = operations::ParseAddressRange(typed);
    if (plan.range) {
        const auto again = operations::ParseAddressRange(Formatted(*plan.range));
        Require(again && *again == *plan.range, "an accepted range formats back to itself");
    }

    const auto scope = operations::InterfacesInScope(plan);
    if (const auto* error = std::get_if<operations::PlanError>(&scope)) {
        Require(error->refusal != operations::PlanRefusal::EmptyRange || (plan.range && plan.range->first > plan.range->last),
                "only a range whose first address comes after its last is empty");
        return 0;
    }
    for (const platform::InterfaceIndex index : std::get<std::vector<platform::InterfaceIndex>>(scope)) {
        const Ipv4Interface& entry = InterfaceOf(index);
        Require(!plan.range || (plan.range->first <= plan.range->last &&
                                hostnet::InSubnet(plan.range->first, entry.address, entry.mask) &&
                                hostnet::InSubnet(plan.range->last, entry.address, entry.mask)),
                "a range in scope is not empty and lies in the subnet of each interface in scope");
    }
    const auto planned = operations::PlanAdoption(plan);
    if (const auto* adopt = std::get_if<operations::AdoptPlan>(&planned)) {
        CheckPlan(plan, *adopt);
    }
    return 0;
}
