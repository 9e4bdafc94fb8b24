/*
 * Plays the register side of a camera's control channel. A datagram enters through Answer, which
 * first lets a silent controller lapse, then splits the payload into words that go through
 * ReadWord or WriteWord, and last wraps the outcome in an acknowledge. The controller, its
 * privilege and the time of its last command are shared state: they decide who may write and,
 * under exclusive control, who may read. Identity, features and stored configuration supply the
 * register values, so an accepted write to the user-defined name, for one, shows up in later reads
 * and in Shown.
 */
#include "tests/doubles/register_map.h"

#include "gvcp/wire.h"
#include "tests/doubles/device_layout.h"

#include <algorithm>
#include <utility>

namespace doubles {
namespace {

using namespace layout;

constexpr std::uint32_t kGigEVisionVersion = 0x00010002;  // 1.2
constexpr std::uint32_t kDeviceMode = 0x80000000;         // big-endian registers, a transmitter
constexpr std::size_t kWordSize = 4;

struct TextArea {
    std::uint32_t start;
    std::size_t size;
};

// Byte `index` of a zero-padded text area holding `text`.
std::uint8_t TextByte(std::span<const std::uint8_t> text, std::size_t index) {
    return index < text.size() ? text[index] : 0;
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Packs four text bytes with the first in the highest place, zeros past the end. "Line-3" at
// offset 4 gives '-', '3', 0, 0, which is 0x2D330000.
std::uint32_t TextWord(std::span<const std::uint8_t> text, std::size_t offset) {
    return (std::uint32_t{TextByte(text, offset)} << 24) |
           (std::uint32_t{TextByte(text, offset + 1)} << 16) |
           (std::uint32_t{TextByte(text, offset + 2)} << 8) | TextByte(text, offset + 3);
}

// The end is exclusive: the byte at start + size already belongs to whatever follows the area.
bool In(std::uint32_t address, TextArea area) {
    return address >= area.start && address < area.start + area.size;
}

constexpr TextArea kManufacturer{kManufacturerArea, kLongTextSize};
constexpr TextArea kModel{kModelArea, kLongTextSize};
constexpr TextArea kDeviceVersion{kDeviceVersionArea, kLongTextSize};
constexpr TextArea kSerialNumber{kSerialNumberArea, kShortTextSize};
constexpr TextArea kUserName{kUserNameArea, kShortTextSize};

bool IsPersistentRegister(std::uint32_t address) {
    return address == kPersistentIpRegister || address == kPersistentMaskRegister ||
           address == kPersistentGatewayRegister;
}

// The index tells how far a write got: registers for a register write, bytes for a memory write.
Bytes WriteAck(std::uint16_t index) {
    Bytes body(kWordSize, 0);  // two reserved bytes, then the index
    gvcp::WriteU16(body, 2, index);
    return body;
}

}  // namespace

// Taking control for the other application reads features_, so it has to wait until the members
// are initialised.
RegisterMap::RegisterMap(DeviceIdentity identity, RegisterFeatures features,
                         StoredConfiguration stored)
    : identity_(std::move(identity)), features_(features), stored_(stored) {
    TakeForOtherApplication();
}

// The size test comes first because the key and the command code are read from the header. Answer
// relies on the four codes accepted here: its default branch takes whatever is left to be a memory
// write.
bool RegisterMap::IsRegisterCommand(std::span<const std::uint8_t> command) {
    if (command.size() < kHeaderSize || command[0] != kCommandKey) {
        return false;
    }
    const std::uint16_t code = gvcp::ReadU16(command, kCommandCodeOffset);
    return code == kReadRegCommandCode || code == kWriteRegCommandCode ||
           code == kReadMemCommandCode || code == kWriteMemCommandCode;
}

// Both write commands carry an address in the first word after the header, so one read at that
// place serves either; the longer size test guards it.
bool RegisterMap::IsSettingWrite(std::span<const std::uint8_t> command) {
    if (!IsRegisterCommand(command) || command.size() < kHeaderSize + kWordSize) {
        return false;
    }
    const std::uint16_t code = gvcp::ReadU16(command, kCommandCodeOffset);
    const std::uint32_t address = gvcp::ReadU32(command, kHeaderSize);
    return (code == kWriteRegCommandCode || code == kWriteMemCommandCode) &&
           address != kPrivilegeRegister && address != kGvcpConfigurationRegister;
}

// `command` must hold at least a whole header, since its request id is copied so that the sender
// can match this notice to its command.
Bytes RegisterMap::PendingAck(std::span<const std::uint8_t> command,
                              std::chrono::milliseconds delay) {
    Bytes ack(kHeaderSize + kWordSize, 0);  // two reserved bytes, then the time to completion
    gvcp::WriteU16(ack, kCommandCodeOffset, kPendingAckCode);
    gvcp::WriteU16(ack, kLengthOffset, static_cast<std::uint16_t>(kWordSize));
    gvcp::WriteU16(ack, kRequestIdOffset, gvcp::ReadU16(command, kRequestIdOffset));
    // The time field has 16 bits, so a longer delay is capped: 70000 ms is announced as 65535.
    gvcp::WriteU16(ack, kHeaderSize + 2,
                   static_cast<std::uint16_t>(std::min<std::int64_t>(delay.count(), 0xFFFF)));
    return ack;
}

std::optional<Bytes> RegisterMap::Answer(std::span<const std::uint8_t> command,
                                         const Endpoint& sender, Clock::time_point now) {
    if (!IsRegisterCommand(command)) {
        return std::nullopt;
    }
    // The lapse is judged before the contact time is renewed. In the other order a controller that
    // had been silent too long would revive its own control just by sending again.
    ForgetLapsedController(now);
    if (controller_ == sender) {
        lastContact_ = now;  // any command from the controller counts as its heartbeat
    }
    const std::uint16_t code = gvcp::ReadU16(command, kCommandCodeOffset);
    const std::uint16_t length = gvcp::ReadU16(command, kLengthOffset);
    // Without this flag the command is still carried out in full; only the acknowledge is dropped
    // at the end.
    const bool acknowledgeWanted = (command[1] & 0x01) != 0;

    std::uint16_t status = kStatusSuccess;
    bool silent = false;
    Bytes body;
    // The subtraction cannot wrap, because IsRegisterCommand has already required a full header.
    // Bytes beyond the declared length are ignored.
    if (command.size() - kHeaderSize < length) {
        status = kStatusInvalidHeader;
    } else {
        const auto payload = command.subspan(kHeaderSize, length);
        switch (code) {
            case kReadRegCommandCode:
                body = ReadRegisters(payload, sender, status);
                break;
            case kReadMemCommandCode:
                body = ReadMemory(payload, sender, status);
                break;
            case kWriteRegCommandCode: {
                std::uint16_t written = 0;
                if (payload.empty() || payload.size() % (2 * kWordSize) != 0) {
                    status = kStatusInvalidParameter;
                }
                // Each step takes an address and a value. The loop stops at the first failure, but
                // earlier writes stay: with three pairs and the second refused, the first remains
                // written and the acknowledge carries index 1.
                for (std::size_t at = 0; status == kStatusSuccess && at < payload.size();
                     at += 2 * kWordSize) {
                    const std::uint32_t address = gvcp::ReadU32(payload, at);
                    const Write write = address % kWordSize != 0
                                            ? Write{kStatusBadAlignment, false}
                                            : WriteWord(address, gvcp::ReadU32(payload, at + kWordSize),
                                                        sender, now);
                    status = write.status;
                    // Set by the last write tried. A failure ends the loop, so a refusal is never
                    // overwritten by a later success.
                    silent = write.refusal && features_.silentRefusals;
                    written = static_cast<std::uint16_t>(written + (status == kStatusSuccess));
                }
                body = WriteAck(written);
                break;
            }
            default: {  // write memory: the user-defined name is its only writable area
                std::uint16_t written = 0;
                // Bytes of data after the address word. A payload too short to hold an address
                // gives 0, which also keeps the next line from reading past it.
                const std::size_t count = payload.size() < kWordSize ? 0 : payload.size() - kWordSize;
                const std::uint32_t address = count == 0 ? 0 : gvcp::ReadU32(payload, 0);
                if (!features_.writeMemory) {
                    status = kStatusNotImplemented;
                } else if (count == 0 || count % kWordSize != 0 || count > kMostMemBytes) {
                    status = kStatusInvalidParameter;
                } else if (address % kWordSize != 0) {
                    status = kStatusBadAlignment;
                }
                // Data goes through WriteWord one word at a time, so memory writes obey the same
                // control rules as register writes. WriteWord would accept its other writable
                // registers here as well.
                for (std::size_t at = 0; status == kStatusSuccess && at < count; at += kWordSize) {
                    const Write write = WriteWord(static_cast<std::uint32_t>(address + at),
                                                  gvcp::ReadU32(payload, kWordSize + at), sender, now);
                    status = write.status;
                    silent = write.refusal && features_.silentRefusals;
                    written = static_cast<std::uint16_t>(written + (status == kStatusSuccess ? kWordSize : 0));
                }
                body = WriteAck(written);
                break;
            }
        }
    }
    if (!acknowledgeWanted || silent) {
        return std::nullopt;
    }
    Bytes ack(kHeaderSize, 0);
    gvcp::WriteU16(ack, 0, status);
    // Each acknowledge code is its command's code plus one.
    gvcp::WriteU16(ack, kCommandCodeOffset, static_cast<std::uint16_t>(code + 1));
    gvcp::WriteU16(ack, kLengthOffset, static_cast<std::uint16_t>(body.size()));
    gvcp::WriteU16(ack, kRequestIdOffset, gvcp::ReadU16(command, kRequestIdOffset));
    ack.insert(ack.end(), body.begin(), body.end());
    return ack;
}

void RegisterMap::Restart() {
    controller_.reset();
    privilege_ = 0;
    gvcpConfiguration_ = 0;
    // Has to follow the clearing above, or a camera held from its start would come up free.
    TakeForOtherApplication();
    // The stored address is used only if it is both switched on and set; 0 counts as not set.
    if ((stored_.ipConfiguration & kIpPersistentBit) != 0 && stored_.persistent.ip != 0) {
        Readdress(stored_.persistent);
    }
}

void RegisterMap::Readdress(const IpConfiguration& current) {
    identity_.ip = current.ip;
    identity_.mask = current.mask;
    identity_.gateway = current.gateway;
}

DeviceIdentity RegisterMap::Shown() const {
    DeviceIdentity shown = identity_;
    // Only the displayed capability becomes 0. WriteWord and InMissingArea keep using the real
    // one.
    shown.ipConfigOptions = features_.capabilityReadsZero ? 0 : features_.ipCapability;
    shown.ipConfigCurrent = stored_.ipConfiguration;
    shown.serialNumber = features_.serialNumber ? identity_.serialNumber : std::string();
    shown.userDefinedName.clear();
    if (features_.userDefinedName) {
        const auto& name = stored_.userDefinedName;
        // The name ends at its first zero byte; one that fills the whole array has none and is
        // taken entire.
        shown.userDefinedName.assign(name.begin(), std::find(name.begin(), name.end(), 0));
    }
    return shown;
}

std::optional<Endpoint> RegisterMap::Controller(Clock::time_point now) {
    // Nothing lapses by itself as time passes, so the check has to run before the controller is
    // reported.
    ForgetLapsedController(now);
    return controller_;
}

void RegisterMap::TakeForOtherApplication() {
    if (features_.heldByAnother != 0) {
        controller_ = kOtherApplication;
        // Bits other than control and exclusive are dropped, as in a write to the privilege
        // register.
        privilege_ = features_.heldByAnother & (kControlBit | kExclusiveBit);
    }
}

std::optional<TestPacket> RegisterMap::TakeTestPacket() {
    // Empties the slot while handing the packet out, so a second call yields nothing until the
    // next fire.
    return std::exchange(testPacket_, std::nullopt);
}

void RegisterMap::ForgetLapsedController(Clock::time_point now) {
    // The other application keeps its heartbeat going for as long as the camera runs.
    if (controller_ && *controller_ != kOtherApplication &&
        now - lastContact_ > std::chrono::milliseconds{features_.heartbeatTimeoutMs}) {
        controller_.reset();
        privilege_ = 0;
    }
}

// False when nobody holds control, which is what lets a first comer take the privilege.
bool RegisterMap::ControlledByAnother(const Endpoint& sender) const {
    return controller_.has_value() && *controller_ != sender;
}

// Addresses that a switched-off feature takes away. Reads and writes both ask here, so such a
// register is gone in either direction.
bool RegisterMap::InMissingArea(std::uint32_t address) const {
    return (!features_.serialNumber && In(address, kSerialNumber)) ||
           (!features_.userDefinedName && In(address, kUserName)) ||
           ((features_.ipCapability & kIpPersistentBit) == 0 && IsPersistentRegister(address));
}

// An empty result means there is no such register, which callers turn into an invalid address or,
// inside a memory block, into zeros. Addresses are expected to be multiples of four.
std::optional<std::uint32_t> RegisterMap::ReadWord(std::uint32_t address) const {
    if (InMissingArea(address)) {
        return std::nullopt;
    }
    for (const auto& [area, text] :
         {std::pair{kManufacturer, AsBytes(identity_.manufacturer)},
          std::pair{kModel, AsBytes(identity_.model)}, std::pair{kDeviceVersion, AsBytes("1.0")},
          std::pair{kSerialNumber, AsBytes(identity_.serialNumber)},
          std::pair{kUserName, std::span<const std::uint8_t>(stored_.userDefinedName)}}) {
        if (In(address, area)) {
            // Text longer than its area is cut to fit and then has no closing zero.
            return TextWord(text.first(std::min(text.size(), area.size)), address - area.start);
        }
    }
    const auto& mac = features_.registerMac ? *features_.registerMac : identity_.mac;
    switch (address) {
        case kVersionRegister: return kGigEVisionVersion;
        case kDeviceModeRegister: return kDeviceMode;
        // The first two octets sit in the low half of the high register, the other four fill the
        // low one: 02005E2000FF reads as 0x00000200 and 0x5E2000FF.
        case kMacHighRegister: return (std::uint32_t{mac[0]} << 8) | mac[1];
        case kMacLowRegister: return TextWord(std::span(mac).subspan(2), 0);
        case kIpCapabilityRegister:
            return features_.capabilityReadsZero ? 0 : features_.ipCapability;
        case kIpConfigurationRegister: return stored_.ipConfiguration;
        case kCurrentIpRegister: return identity_.ip;
        case kCurrentMaskRegister: return identity_.mask;
        case kCurrentGatewayRegister: return identity_.gateway;
        case kPersistentIpRegister: return stored_.persistent.ip;
        case kPersistentMaskRegister: return stored_.persistent.mask;
        case kPersistentGatewayRegister: return stored_.persistent.gateway;
        case kLinkSpeedRegister: return features_.linkSpeedMbps;
        // Built from the features at each read. The delay bit depends on the delay being offered,
        // not on its size, so an offered delay of 0 still sets it.
        case kGvcpCapabilityRegister:
            return (features_.userDefinedName ? kUserNameCapabilityBit : 0) |
                   (features_.serialNumber ? kSerialNumberCapabilityBit : 0) |
                   (features_.writeMemory ? kWriteMemCapabilityBit : 0) |
                   (features_.pendingAck ? kPendingAckCapabilityBit : 0) |
                   (features_.discoveryAckDelayMs ? kDiscoveryAckDelayCapabilityBit : 0);
        case kHeartbeatTimeoutRegister: return features_.heartbeatTimeoutMs;
        case kDiscoveryAckDelayRegister: return features_.discoveryAckDelayMs;
        case kGvcpConfigurationRegister: return gvcpConfiguration_;
        case kPrivilegeRegister: return privilege_;
        case kStreamPortRegister: return streamPort_;
        case kStreamPacketSizeRegister: return streamPacketSize_;
        case kStreamDestinationRegister: return streamDestination_;
        default: return std::nullopt;
    }
}

// Callers check alignment first. The order of tests matters: the privilege register comes before
// the control check, since writing it is how control is gained at all.
RegisterMap::Write RegisterMap::WriteWord(std::uint32_t address, std::uint32_t value,
                                          const Endpoint& sender, Clock::time_point now) {
    if (address == kPrivilegeRegister) {
        if (ControlledByAnother(sender)) {
            return {kStatusAccessDenied, true};
        }
        // A value without either bit releases control. A controller may write again to change
        // between plain and exclusive control, which also renews its heartbeat.
        privilege_ = value & (kControlBit | kExclusiveBit);
        if (privilege_ == 0) {
            controller_.reset();
        } else {
            controller_ = sender;
            lastContact_ = now;
        }
        return {kStatusSuccess, false};
    }
    // An empty controller differs from every sender, so with nobody in control the write is
    // refused too.
    if (controller_ != sender) {
        return {kStatusAccessDenied, true};
    }
    if (InMissingArea(address)) {
        return {kStatusInvalidAddress, false};
    }
    // The highest byte of the value goes to the lowest address, mirroring TextWord: 0x4C696E65
    // stores 'L', 'i', 'n', 'e'.
    if (In(address, kUserName)) {
        for (std::size_t byte = 0; byte < kWordSize; ++byte) {
            stored_.userDefinedName[address - kUserNameArea + byte] =
                static_cast<std::uint8_t>(value >> (8 * (kWordSize - 1 - byte)));
        }
        return {kStatusSuccess, false};
    }
    switch (address) {
        case kIpConfigurationRegister:
            // Link-local is always on; what the camera cannot do is dropped.
            stored_.ipConfiguration = (value & features_.ipCapability & 0x7) | kIpLinkLocalBit;
            return {kStatusSuccess, false};
        case kPersistentIpRegister: stored_.persistent.ip = value; return {kStatusSuccess, false};
        case kPersistentMaskRegister: stored_.persistent.mask = value; return {kStatusSuccess, false};
        case kPersistentGatewayRegister:
            stored_.persistent.gateway = value;
            return {kStatusSuccess, false};
        case kHeartbeatTimeoutRegister:
            // Takes effect from the next lapse check, which reads this same field.
            features_.heartbeatTimeoutMs = value;
            return {kStatusSuccess, false};
        case kStreamPortRegister: streamPort_ = value; return {kStatusSuccess, false};
        case kStreamDestinationRegister: streamDestination_ = value; return {kStatusSuccess, false};
        case kStreamPacketSizeRegister:
            streamPacketSize_ = value & ~kFireTestPacketBit;
            if ((value & kFireTestPacketBit) != 0) {
                // Destination and port are copied at this moment, so they must be written before
                // the fire bit; later changes do not touch a waiting packet. The size is the low
                // 16 bits: 0xC0000400 asks for 1024 bytes. A second fire replaces a packet not yet
                // taken.
                testPacket_ = TestPacket{{streamDestination_, static_cast<std::uint16_t>(streamPort_)},
                                         static_cast<std::uint16_t>(value),
                                         (value & kDoNotFragmentBit) != 0};
            }
            return {kStatusSuccess, false};
        case kGvcpConfigurationRegister:
            // A camera without the feature accepts the write but keeps 0, so PendingAckEnabled
            // stays false.
            gvcpConfiguration_ = value & (features_.pendingAck ? kPendingAckEnableBit : 0);
            return {kStatusSuccess, false};
        default:
            // A register that can be read but has no case above is write-protected; one that
            // cannot be read does not exist.
            return {ReadWord(address) ? kStatusWriteProtect : kStatusInvalidAddress, false};
    }
}

// All or nothing: one bad address discards the values already gathered and leaves only the status.
Bytes RegisterMap::ReadRegisters(std::span<const std::uint8_t> payload, const Endpoint& sender,
                                 std::uint16_t& status) const {
    if (payload.empty() || payload.size() % kWordSize != 0 || payload.size() > kMostMemBytes) {
        status = kStatusInvalidParameter;
        return {};
    }
    // Plain control by another still allows reads; only the exclusive bit shuts them out.
    if (ControlledByAnother(sender) && (privilege_ & kExclusiveBit) != 0) {
        status = kStatusAccessDenied;
        return {};
    }
    Bytes values;
    for (std::size_t at = 0; at < payload.size(); at += kWordSize) {
        const std::uint32_t address = gvcp::ReadU32(payload, at);
        const auto value = address % kWordSize == 0 ? ReadWord(address) : std::nullopt;
        if (!value) {
            status = address % kWordSize != 0 ? kStatusBadAlignment : kStatusInvalidAddress;
            return {};
        }
        values.resize(values.size() + kWordSize);
        gvcp::WriteU32(values, values.size() - kWordSize, *value);
    }
    return values;
}

Bytes RegisterMap::ReadMemory(std::span<const std::uint8_t> payload, const Endpoint& sender,
                              std::uint16_t& status) const {
    if (payload.size() != 2 * kWordSize) {
        status = kStatusInvalidParameter;
        return {};
    }
    const std::uint32_t address = gvcp::ReadU32(payload, 0);
    // The count's offset is given from the start of the datagram, while the payload starts after
    // the header, hence the subtraction.
    const std::uint16_t count = gvcp::ReadU16(payload, kMemCountOffset - kHeaderSize);
    if (count == 0 || count % kWordSize != 0 || count > kMostMemBytes) {
        status = kStatusInvalidParameter;
        return {};
    }
    if (address % kWordSize != 0) {
        status = kStatusBadAlignment;
        return {};
    }
    if (ControlledByAnother(sender) && (privilege_ & kExclusiveBit) != 0) {
        status = kStatusAccessDenied;
        return {};
    }
    // The answer repeats the address in front of the data, so `count` bytes need one word more.
    Bytes data(kWordSize + count, 0);
    gvcp::WriteU32(data, 0, address);
    for (std::size_t at = 0; at < count; at += kWordSize) {
        // Added in 64 bits so that a block near the top cannot wrap to low registers: 0xFFFFFFFC
        // plus 4 stays beyond the end.
        const std::uint64_t word = std::uint64_t{address} + at;
        // A block that touches a missing area or the end at any word fails as a whole.
        if (word >= kBootstrapEnd || InMissingArea(static_cast<std::uint32_t>(word))) {
            status = kStatusInvalidAddress;
            return {};
        }
        // Gaps between registers read as zeros.
        gvcp::WriteU32(data, kWordSize + at, ReadWord(static_cast<std::uint32_t>(word)).value_or(0));
    }
    return data;
}

}  // namespace doubles
