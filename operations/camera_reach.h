// Reaching one camera through its registers, as info, config and name do: found by a discovery
// when named by its MAC, checked to be reachable from one of the host's subnets (or first given
// the address it is to keep, when asked), and proved by its MAC registers to be the camera meant.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/camera_settings.h"
#include "gvcp/register_client.h"
#include "operations/address_check.h"
#include "operations/addressing.h"
#include "operations/camera_access.h"
#include "operations/progress.h"
#include "operations/scan.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace operations {

// A camera named by its MAC (found by a discovery) or by its current address.
using CameraTarget = std::variant<gvcp::MacAddress, platform::Ipv4Value>;

// The camera a register command works on: its address, and its MAC when known.
struct CameraAt {
    platform::Ipv4Value ip = 0;
    std::optional<gvcp::MacAddress> mac;
};

struct ReachRequest {
    Host host;
    CameraTarget target;
    // When the camera is found off every subnet: give it `persistent` as its static address
    // first, out of the interface it answered on.
    bool setFirst = false;
    std::optional<Addressing> persistent;
};

struct ReachSettings {
    gvcp::ChannelSettings channel;
    RegisterSettings registers;
    std::chrono::milliseconds scanWait{1000};
    std::chrono::milliseconds setWait{4000};
    Steering steering;
};

struct Reached {
    enum class Refusal {
        None,
        NotInSubnet,        // the address given lies in the subnet of no interface
        StoppedLooking,     // a stop was asked for while looking for the camera
        ScanNotSent,        // see discovery
        NotFound,           // no camera answered as named
        SeveralAnswer,      // see found: more than one device answers as named
        SharedAddress,      // see sharing: other devices answer at the camera's address too
        Unreachable,        // found off every subnet, and no set-first asked for
        NoSubnetToSetFirst, // the address to give first lies in no subnet it answers on, see answeredOn
        SetFirstNotSent,    // see setFirst
        SetFirstHeld,       // another device answered the discovery at that address, see holder
        SetFirstNotDone,    // refused, or no answer and not seen there, see setFirst
        SetFirstNotSeen,    // acknowledged, but the discovery after did not see it there
                            // alone, see setFirstChecked
        NoSocket,           // see socketStatus
        IdentityStopped,    // a stop was asked for before the MAC registers were read
        IdentityUnread,     // see identity
        OtherDevice,        // the MAC registers name another device, see identity
    };
    Refusal refusal = Refusal::None;
    std::optional<Discovery> discovery;  // made when the camera was looked for
    std::vector<ScannedCamera> found;    // as named; the camera is the first
    std::vector<gvcp::MacAddress> sharing;  // SharedAddress: every MAC answering at its address
    std::vector<platform::Ipv4Interface> answeredOn;   // NoSubnetToSetFirst
    std::vector<CommandCopyNotSent> setFirstCopiesNotSent;
    std::optional<SetOutcome> setFirst;  // the static address given first
    std::optional<SeenDevice> holder;    // SetFirstHeld
    // The static address given first as the discovery after saw it.
    std::optional<CheckedSet> setFirstChecked;
    platform::SystemStatus socketStatus;
    gvcp::CommandResult<gvcp::MacAddress> identity;  // as the MAC registers read
    CameraAt camera;  // where it is reached, and its MAC as far as known
    std::optional<gvcp::MacAddress> stated;  // as its MAC registers state it
    // The longest it waits before it answers a discovery, where it offers to say.
    std::optional<std::chrono::milliseconds> discoveryAckDelay;
    std::unique_ptr<gvcp::RegisterClient> client;  // with None
};

Reached Reach(const ReachRequest& request, const ReachSettings& settings);

// Whether the device answering at `camera`'s address is the one meant, by what its MAC
// registers read.
enum class Identity { Same, Stopped, Unread, Other };
Identity JudgeIdentity(const CameraAt& camera, const gvcp::CommandResult<gvcp::MacAddress>& mac);

// What the camera reached says about its IP configuration; `end` proves it was the camera meant
// to the end, since its address may have led elsewhere meanwhile.
struct InfoReading {
    gvcp::CameraInfo info;
    Identity end = Identity::Same;
    gvcp::CommandResult<gvcp::MacAddress> endMac;  // read when anything else was
};
InfoReading ReadInfo(Reached& reached);

// Stores how the camera reached gets its address from its next start on, or its user-defined
// name, under control; `noticed` is told at once when a stop is, since the write-back may take
// a moment.
gvcp::SettingOutcome StoreIpConfiguration(Reached& reached,
                                          const gvcp::IpConfigurationRequest& request,
                                          const Steering& steering,
                                          std::function<void()> noticed = {});
gvcp::SettingOutcome StoreName(Reached& reached, std::string_view name, const Steering& steering,
                               std::function<void()> noticed = {});

}  // namespace operations
