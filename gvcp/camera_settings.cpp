#include "gvcp/camera_settings.h"

#include "gvcp/control_session.h"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>
#include <vector>

namespace gvcp {
namespace {

using Kind = SettingOutcome::Kind;
using namespace bootstrap;

// GVCP capability: the camera takes memory writes; without it a text is written a register
// at a time.
constexpr std::uint32_t kCapabilityWriteMemory = 0x00000002;

RegisterReading Read(RegisterClient& client, RegisterAddress address) {
    const auto result = client.ReadRegister(address);
    return {result.Done() ? std::optional(result.value) : std::nullopt, result.outcome};
}

std::string TextOf(const Datagram& bytes) {
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
}

TextReading ReadText(RegisterClient& client, RegisterAddress address, std::size_t size,
                     bool supported) {
    TextReading reading;
    reading.supported = supported;
    const auto result = client.ReadMemory(address, size);
    reading.outcome = result.outcome;
    if (result.Done()) {
        reading.text = TextOf(result.value);
    }
    return reading;
}

SettingOutcome Outcome(Kind kind) { return SettingOutcome{kind, 0, 0, {}}; }

SettingOutcome FailedAt(RegisterAddress step, const CommandOutcome& command) {
    return SettingOutcome{Kind::Failed, 0, step, command};
}

// The capability register at `address`, or the outcome that ends the work before control is
// asked for: no answer, a failed read, or a capability that `refuses` turns down.
std::variant<std::uint32_t, SettingOutcome> ReadCapability(
    RegisterClient& client, RegisterAddress address,
    const std::function<bool(std::uint32_t)>& refuses) {
    const auto capability = client.ReadRegister(address);
    if (capability.outcome.kind == CommandOutcome::Kind::NoAnswer) {
        return Outcome(Kind::Unreachable);
    }
    if (!capability.Done()) {
        return FailedAt(address, capability.outcome);
    }
    if (refuses(capability.value)) {
        SettingOutcome refused = Outcome(Kind::Unsupported);
        refused.capability = capability.value;
        return refused;
    }
    return capability.value;
}

// Takes control unless a stop was asked for, runs `work` while it is held, gives control back;
// the outcome of the work with the release's.
SettingOutcome UnderControl(RegisterClient& client, const StopRequested& stopRequested,
                            const std::function<SettingOutcome(ControlSession&)>& work) {
    if (stopRequested && stopRequested()) {
        return Outcome(Kind::Interrupted);
    }
    ControlSession session(client);
    switch (session.Taken().kind) {
        case TakeControlOutcome::Kind::Held:
            break;
        case TakeControlOutcome::Kind::HeldByAnother:
            return SettingOutcome{Kind::HeldByAnother, 0, kControlChannelPrivilege,
                                  session.Taken().command};
        case TakeControlOutcome::Kind::Unreachable:
            return Outcome(Kind::Unreachable);
        case TakeControlOutcome::Kind::Failed:
            return FailedAt(kControlChannelPrivilege, session.Taken().command);
    }
    SettingOutcome outcome = work(session);
    outcome.release = session.Release();
    return outcome;
}

// Before each write: whether the work may go on.
std::optional<SettingOutcome> Halted(const ControlSession& session,
                                     const StopRequested& stopRequested) {
    if (stopRequested && stopRequested()) {
        return Outcome(Kind::Interrupted);
    }
    if (session.Lost()) {
        return Outcome(Kind::ControlLost);
    }
    return std::nullopt;
}

struct RegisterWrite {
    RegisterAddress address;
    std::uint32_t value;
};

}  // namespace

CameraInfo ReadCameraInfo(RegisterClient& client) {
    CameraInfo info;
    info.ipCapability = Read(client, kNetworkInterfaceCapability);
    if (info.ipCapability.outcome.kind == CommandOutcome::Kind::NoAnswer ||
        info.ipCapability.outcome.kind == CommandOutcome::Kind::SendFailed) {
        return info;
    }
    info.reachable = true;
    info.ipConfiguration = Read(client, kNetworkInterfaceConfiguration);
    info.currentIp = Read(client, kCurrentIpAddress);
    info.currentMask = Read(client, kCurrentSubnetMask);
    info.currentGateway = Read(client, kCurrentDefaultGateway);
    info.persistentIp = Read(client, kPersistentIpAddress);
    info.persistentMask = Read(client, kPersistentSubnetMask);
    info.persistentGateway = Read(client, kPersistentDefaultGateway);
    info.linkSpeed = Read(client, kLinkSpeed);
    info.gvcpCapability = Read(client, kGvcpCapability);
    info.heartbeatTimeout = Read(client, kHeartbeatTimeout);
    const std::uint32_t gvcpCapability = info.gvcpCapability.value.value_or(0);
    info.userDefinedName = ReadText(client, kUserDefinedName, kUserDefinedNameSize,
                                    (gvcpCapability & kCapabilityUserDefinedName) != 0);
    info.serialNumber = ReadText(client, kSerialNumber, kSerialNumberSize,
                                 (gvcpCapability & kCapabilitySerialNumber) != 0);
    return info;
}

std::uint32_t ConfigurationBitsFor(IpMode mode) {
    switch (mode) {
        case IpMode::Persistent: return kIpConfigPersistent | kIpConfigLinkLocal;
        case IpMode::Dhcp: return kIpConfigDhcp | kIpConfigLinkLocal;
        case IpMode::LinkLocalOnly: return kIpConfigLinkLocal;
    }
    return kIpConfigLinkLocal;
}

bool CapabilityRefuses(std::uint32_t capability, IpMode mode) {
    const std::uint32_t needed = ConfigurationBitsFor(mode) & ~kIpConfigLinkLocal;
    return capability != 0 && (capability & needed) != needed;
}

SettingOutcome ApplyIpConfiguration(RegisterClient& client, const IpConfigurationRequest& request,
                                    const StopRequested& stopRequested) {
    const auto capability =
        ReadCapability(client, kNetworkInterfaceCapability,
                       [&](std::uint32_t value) { return CapabilityRefuses(value, request.mode); });
    if (const auto* ended = std::get_if<SettingOutcome>(&capability)) {
        return *ended;
    }

    return UnderControl(client, stopRequested, [&](ControlSession& session) {
        const auto configuration = client.ReadRegister(kNetworkInterfaceConfiguration);
        if (!configuration.Done()) {
            return FailedAt(kNetworkInterfaceConfiguration, configuration.outcome);
        }
        std::vector<RegisterWrite> writes;
        if (request.mode == IpMode::Persistent) {
            writes = {{kPersistentIpAddress, request.ip},
                      {kPersistentSubnetMask, request.mask},
                      {kPersistentDefaultGateway, request.gateway}};
        }
        // The register's other bits (pause frames and the like) are the camera's own.
        const std::uint32_t bits = ConfigurationBitsFor(request.mode);
        writes.push_back({kNetworkInterfaceConfiguration,
                          (configuration.value & ~kIpConfigBits) | bits});

        for (const RegisterWrite& write : writes) {
            if (const auto halted = Halted(session, stopRequested)) {
                return *halted;
            }
            const CommandOutcome written = client.WriteRegister(write.address, write.value);
            if (!written.Done()) {
                return FailedAt(write.address, written);
            }
        }
        for (const RegisterWrite& write : writes) {
            const auto readBack = client.ReadRegister(write.address);
            if (!readBack.Done()) {
                return FailedAt(write.address, readBack.outcome);
            }
            const bool kept = write.address == kNetworkInterfaceConfiguration
                                  ? (readBack.value & kIpConfigBits) == bits
                                  : readBack.value == write.value;
            if (!kept) {
                SettingOutcome notKept = Outcome(Kind::NotKept);
                notKept.step = write.address;
                return notKept;
            }
        }
        return Outcome(Kind::Done);
    });
}

std::optional<NameRefusal> CheckUserDefinedName(std::string_view name) {
    if (name.size() > kUserDefinedNameSize) {
        return NameRefusal::TooLong;
    }
    if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) {
        return NameRefusal::NotPrintable;
    }
    return std::nullopt;
}

SettingOutcome WriteUserDefinedName(RegisterClient& client, std::string_view name,
                                    const StopRequested& stopRequested) {
    const auto read = ReadCapability(client, kGvcpCapability, [](std::uint32_t value) {
        return (value & kCapabilityUserDefinedName) == 0;
    });
    if (const auto* ended = std::get_if<SettingOutcome>(&read)) {
        return *ended;
    }
    const std::uint32_t capability = std::get<std::uint32_t>(read);
    Datagram padded(kUserDefinedNameSize, 0);
    std::copy(name.begin(), name.end(), padded.begin());

    return UnderControl(client, stopRequested, [&](ControlSession& session) {
        if ((capability & kCapabilityWriteMemory) != 0) {
            if (const auto halted = Halted(session, stopRequested)) {
                return *halted;
            }
            const CommandOutcome written = client.WriteMemory(kUserDefinedName, padded);
            if (!written.Done()) {
                return FailedAt(kUserDefinedName, written);
            }
        } else {
            for (std::size_t at = 0; at < padded.size(); at += kRegisterSize) {
                if (const auto halted = Halted(session, stopRequested)) {
                    return *halted;
                }
                const auto address = static_cast<RegisterAddress>(kUserDefinedName + at);
                const CommandOutcome written = client.WriteRegister(address, ReadU32(padded, at));
                if (!written.Done()) {
                    return FailedAt(address, written);
                }
            }
        }
        const auto readBack = client.ReadMemory(kUserDefinedName, kUserDefinedNameSize);
        if (!readBack.Done()) {
            return FailedAt(kUserDefinedName, readBack.outcome);
        }
        if (readBack.value != padded) {
            SettingOutcome notKept = Outcome(Kind::NotKept);
            notKept.step = kUserDefinedName;
            return notKept;
        }
        return Outcome(Kind::Done);
    });
}

}  // namespace gvcp
