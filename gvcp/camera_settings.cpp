/*
 * Reads a camera's registers and changes its IP configuration or its user-defined name. A change
 * first reads a capability register without control, then UnderControl takes control, checks the
 * MAC if one was given, and runs the work. The work turns each register or memory area into a
 * Piece with its old and new bytes, and WritePieces writes, verifies and, when the change does not
 * complete, hands over to PutBack. A Held value per piece, kept at the same index as the piece,
 * carries what is known about the camera from one step to the next. Guard is shared by these
 * steps, so a stop noticed in one of them also holds for the later ones.
 */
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

// The value is dropped unless the read completed, so a caller cannot take a leftover number for a
// reading; the outcome is kept either way.
RegisterReading Read(RegisterClient& client, RegisterAddress address) {
    const auto result = client.ReadRegister(address);
    return {result.Done() ? std::optional(result.value) : std::nullopt, result.outcome};
}

// Without a zero byte the find returns the end, so a full 16-byte field gives all 16 characters; a
// field that starts with a zero gives an empty string.
std::string TextOf(const Datagram& bytes) {
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
}

// The read is sent even when `supported` is false, since the flag is just recorded for the caller.
// After a failed read `text` stays unset, which is different from a text that was read and is
// empty.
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

// A command that ended as Stopped counts as an interruption rather than a failure, but the step
// and the command are still recorded.
SettingOutcome FailedAt(RegisterAddress step, const CommandOutcome& command) {
    return SettingOutcome{command.kind == CommandOutcome::Kind::Stopped ? Kind::Interrupted
                                                                        : Kind::Failed,
                          0, step, command};
}

// The capability register at `address`, or the outcome that ends the work before control is
// asked for: no answer, a failed read, or a capability that `refuses` turns down.
std::variant<std::uint32_t, SettingOutcome> ReadCapability(
    RegisterClient& client, RegisterAddress address,
    const std::function<bool(std::uint32_t)>& refuses) {
    const auto capability = client.ReadRegister(address);
    // Silence is told apart from other failures here: it becomes Unreachable, with no step, while
    // an answered or locally failed read names the register.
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

// Registers are held as byte blocks like memory areas, so that one Piece type and one comparison
// serve both.
Datagram Word(std::uint32_t value) {
    Datagram bytes(kRegisterSize, 0);
    WriteU32(bytes, 0, value);
    return bytes;
}

// The bytes are passed apart from the piece, but the address and the kind of command come from it.
// A register piece needs at least the four bytes that are read here.
CommandOutcome WritePiece(RegisterClient& client, const Piece& piece, const Datagram& bytes) {
    return piece.memory ? client.WriteMemory(piece.address, bytes)
                        : client.WriteRegister(piece.address, ReadU32(bytes, 0));
}

// A memory area is read back at the length of its new value. A register's value is turned into a
// block again so that FromReadBack can compare it with `before` and `after`; a failed read gives
// an empty block, so the outcome must be looked at first.
CommandResult<Datagram> ReadPiece(RegisterClient& client, const Piece& piece) {
    if (piece.memory) {
        return client.ReadMemory(piece.address, piece.after.size());
    }
    const auto read = client.ReadRegister(piece.address);
    return {read.outcome, read.Done() ? Word(read.value) : Datagram{}};
}

// The stops as the work under control sees them. The first stop noticed quiets the heartbeat
// and starts the wind-down, so that from then on only the commands that put the camera back
// and give control back go out, and soon.
class Guard {
public:
    // The guard keeps references, so the client, the session and the stops must outlive it.
    Guard(RegisterClient& client, ControlSession& session, const Stops& stops)
        : client_(client), session_(session), stops_(stops) {}

    // Asking has effects: the first call that sees the stop request quiets the session, starts the
    // wind-down and tells `noticed`. The answer then stays true without asking `stop` again, so
    // the deadline is set once and cannot be pushed back by later calls. Without a `stop` function
    // the answer is false.
    bool Stopped() {
        if (!stopped_ && stops_.stop && stops_.stop()) {
            stopped_ = true;
            session_.Quiet();
            // The time allowed runs from the moment the stop is noticed, not from when it was
            // requested.
            client_.WindDown(std::chrono::steady_clock::now() + stops_.windDown);
            if (stops_.noticed) {
                stops_.noticed();
            }
        }
        return stopped_;
    }
    // Unlike Stopped, this is asked afresh on each call and nothing is remembered, so PutBack
    // records a true answer in the outcome.
    bool Abandoned() const { return stops_.abandon && stops_.abandon(); }

private:
    RegisterClient& client_;
    ControlSession& session_;
    const Stops& stops_;
    bool stopped_ = false;
};

// A step that did not complete: a stop, when one was asked for meanwhile, else a failure.
SettingOutcome Ended(Guard& guard, RegisterAddress step, const CommandOutcome& command) {
    // This may be the first place to notice the stop, and then it also starts the wind-down. An
    // interruption reported this way carries no step or command.
    return guard.Stopped() ? Outcome(Kind::Interrupted) : FailedAt(step, command);
}

// Puts back what an unfinished change wrote, unless a second stop says not to, and records in
// `outcome` what each piece holds: read back after a failure, from the acknowledges after a
// stop (when nothing more may be asked) or once the camera stopped answering.
void PutBack(RegisterClient& client, Guard& guard, const std::vector<Piece>& pieces,
             std::vector<Held>& held, SettingOutcome& outcome) {
    // `pieces` and `held` must have the same length and order. The outcome's kind, set by the
    // caller, is left alone; just the fields that describe the camera's state are filled in.
    outcome.abandoned = guard.Abandoned();
    bool silent = false;
    if (!outcome.abandoned) {
        // The plan is made once, before the first write back, so the changes to `held` inside the
        // loop do not alter it.
        for (const Piece& back : PlanWriteBack(pieces, held)) {
            if (guard.Abandoned()) {
                outcome.abandoned = true;
                break;
            }
            // The plan is in reverse order and leaves pieces out, so its positions do not match
            // `held`; the address finds the right entry. This relies on no two pieces sharing an
            // address.
            const auto index = static_cast<std::size_t>(
                std::find_if(pieces.begin(), pieces.end(),
                             [&](const Piece& piece) { return piece.address == back.address; }) -
                pieces.begin());
            // In a planned piece `after` already holds the old value, so this write restores it.
            const CommandOutcome written = WritePiece(client, back, back.after);
            // An acknowledged write back makes the piece Before, a refused one leaves it as it
            // was, for example Written, and an unanswered one makes it Unknown.
            held[index] = AfterWrite(held[index], written, true);
            // After every try went unanswered the camera is gone: nothing more is asked of it.
            if (written.kind == CommandOutcome::Kind::NoAnswer) {
                silent = true;
                break;
            }
        }
    }
    // The stop is asked again because it may have come during the writes back; reading every piece
    // would then use up the wind-down time.
    const bool reading = !guard.Stopped() && !silent;
    outcome.readBack = reading;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (reading) {
            const auto read = ReadPiece(client, pieces[index]);
            held[index] = read.Done() ? FromReadBack(pieces[index], read.value) : Held::Unknown;
            // What a read could not reach is as the writes left it, not read back.
            outcome.readBack = outcome.readBack && read.Done();
        }
        // Each piece is listed, also when nothing was put back or read, so the caller learns the
        // last known state of every one.
        outcome.left.push_back({pieces[index].address, held[index]});
    }
}

// Writes the pieces in order, before each looking whether to go on, reads them back, and puts
// them back when the change does not complete.
SettingOutcome WritePieces(RegisterClient& client, ControlSession& session, Guard& guard,
                           std::vector<Piece> pieces) {
    std::vector<Held> held(pieces.size(), Held::Before);
    std::size_t tried = 0;  // pieces whose write was sent, or may have been
    SettingOutcome outcome = Outcome(Kind::Done);
    for (const Piece& piece : pieces) {
        if (guard.Stopped()) {
            outcome = Outcome(Kind::Interrupted);
            break;
        }
        // The stop is looked at before the lost control, so when both hold the outcome is
        // Interrupted.
        if (session.Lost()) {
            outcome = Outcome(Kind::ControlLost);
            break;
        }
        const CommandOutcome written = WritePiece(client, piece, piece.after);
        // `tried` is still this piece's index here. It is raised before the result is judged, so a
        // write that failed stays among the pieces that may need putting back.
        held[tried] = AfterWrite(Held::Before, written, false);
        ++tried;
        if (!written.Done()) {
            outcome = Ended(guard, piece.address, written);
            break;
        }
    }
    // Verification starts after the last write and ends at the first piece that cannot be read or
    // differs. Later pieces keep the Written state from their acknowledges, so they are put back
    // too.
    for (std::size_t index = 0; outcome.Done() && index < pieces.size(); ++index) {
        const auto read = ReadPiece(client, pieces[index]);
        if (!read.Done()) {
            outcome = Ended(guard, pieces[index].address, read.outcome);
        } else if (held[index] = FromReadBack(pieces[index], read.value); held[index] != Held::Written) {
            outcome = Outcome(Kind::NotKept);
            outcome.step = pieces[index].address;
        }
    }
    if (outcome.Done()) {
        return outcome;
    }
    // Pieces that were not reached are dropped, so they are neither restored nor reported. If the
    // third of four writes is refused, `tried` is 3 and `held` is Written, Written, Before: the
    // second and then the first piece are put back, and three are listed.
    pieces.resize(tried);
    held.resize(tried);
    // When each tried write was refused or not sent, the camera is unchanged: nothing is put back
    // and `left` stays empty.
    if (std::any_of(held.begin(), held.end(), [](Held h) { return h != Held::Before; })) {
        PutBack(client, guard, pieces, held, outcome);
    }
    return outcome;
}

// Takes control unless a stop was asked for, makes sure the camera is `expected`, lets a slow
// camera announce its delays while `pendingAck` is offered, runs `work` while control is held,
// puts the GVCP configuration back and gives control back; the outcome of the work with the
// release's.
SettingOutcome UnderControl(
    RegisterClient& client, const Stops& stops, const std::optional<MacAddress>& expected,
    bool pendingAck, const std::function<SettingOutcome(ControlSession&, Guard&)>& work) {
    // There is no guard yet, so a stop seen here ends the work before control is asked for,
    // without a wind-down and without telling `noticed`.
    if (stops.stop && stops.stop()) {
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
    Guard guard(client, session, stops);
    // The steps under control sit in a lambda so that each early return in them still reaches the
    // release below. A return placed outside it would skip that.
    const auto run = [&]() -> SettingOutcome {
        if (guard.Stopped()) {
            return Outcome(Kind::Interrupted);
        }
        // The address may now lead elsewhere than before control was asked for (ARP can
        // change its answer), so the camera says again who it is.
        if (expected) {
            const auto mac = ReadDeviceMac(client);
            if (!mac.Done()) {
                // The high register is named as the step even when it was the low one that failed.
                return Ended(guard, kDeviceMacHigh, mac.outcome);
            }
            if (mac.value != *expected) {
                SettingOutcome other = Outcome(Kind::OtherCamera);
                other.found = mac.value;
                return other;
            }
        }
        // Holds the old configuration just when it has to be written back; unset means the
        // register was left alone.
        std::optional<std::uint32_t> configuration;
        if (pendingAck && !guard.Stopped()) {
            const auto read = client.ReadRegister(kGvcpConfiguration);
            // If the bit is already set nothing is written, and nothing is undone later. A write
            // that failed or went unanswered may still have taken effect, so it counts as made;
            // one that ended as Stopped does not. Failures here do not end the work, which goes on
            // without the announced delays.
            if (read.Done() && (read.value & kConfigurationPendingAck) == 0 && !guard.Stopped() &&
                client.WriteRegister(kGvcpConfiguration, read.value | kConfigurationPendingAck)
                    .kind != CommandOutcome::Kind::Stopped) {
                configuration = read.value;
            }
        }
        SettingOutcome outcome = guard.Stopped() ? Outcome(Kind::Interrupted) : work(session, guard);
        // This has to come before the release, while control is still held. After a second stop it
        // is left out, and its result does not change the outcome of the work.
        if (configuration && !guard.Abandoned()) {
            client.WriteRegister(kGvcpConfiguration, *configuration);
        }
        return outcome;
    };
    SettingOutcome outcome = run();
    outcome.controlHeld = true;
    outcome.release = session.Release();
    return outcome;
}

// Gives the whole capability word, which the caller masks. A failed read gives 0, which offers
// nothing, so the change still goes ahead.
std::uint32_t PendingAckOffer(RegisterClient& client) {
    const auto capability = client.ReadRegister(kGvcpCapability);
    return capability.Done() ? capability.value : 0;
}

}  // namespace

// The first read decides whether the camera can be reached, so a silent one costs a single
// command's wait instead of one for each register. Any other failure, such as a refused register,
// still counts as reachable, and the readings that follow succeed or fail on their own.
CameraInfo ReadCameraInfo(RegisterClient& client) {
    CameraInfo info;
    info.ipCapability = Read(client, kNetworkInterfaceCapability);
    if (info.ipCapability.outcome.kind == CommandOutcome::Kind::NoAnswer ||
        info.ipCapability.outcome.SystemRefused()) {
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
    // An unread capability counts as 0: both texts are then marked unsupported, though they are
    // still read.
    const std::uint32_t gvcpCapability = info.gvcpCapability.value.value_or(0);
    info.userDefinedName = ReadText(client, kUserDefinedName, kUserDefinedNameSize,
                                    (gvcpCapability & kCapabilityUserDefinedName) != 0);
    info.serialNumber = ReadText(client, kSerialNumber, kSerialNumberSize,
                                 (gvcpCapability & kCapabilitySerialNumber) != 0);
    return info;
}

// This is stricter than `reachable`, which is also true when the camera refused each read. A text
// that came back empty still counts as read.
bool AnythingRead(const CameraInfo& info) {
    const RegisterReading* readings[] = {
        &info.ipCapability,     &info.ipConfiguration, &info.currentIp,
        &info.currentMask,      &info.currentGateway,  &info.persistentIp,
        &info.persistentMask,   &info.persistentGateway, &info.linkSpeed,
        &info.gvcpCapability,   &info.heartbeatTimeout};
    return std::any_of(std::begin(readings), std::end(readings),
                       [](const RegisterReading* reading) { return reading->value.has_value(); }) ||
           info.userDefinedName.text || info.serialNumber.text;
}

// The casts keep the low byte of each shift, so the upper half of `high` is ignored. With high
// 0x0000001A and low 0x2B3C4D5E the bytes are 00 1A 2B 3C 4D 5E.
MacAddress MacFromRegisters(std::uint32_t high, std::uint32_t low) {
    return MacAddress({static_cast<std::uint8_t>(high >> 8), static_cast<std::uint8_t>(high),
                       static_cast<std::uint8_t>(low >> 24), static_cast<std::uint8_t>(low >> 16),
                       static_cast<std::uint8_t>(low >> 8), static_cast<std::uint8_t>(low)});
}

// Both halves must be read for a MAC to count. After a failure the value is an all-zero
// placeholder, so check the outcome before using it.
CommandResult<MacAddress> ReadDeviceMac(RegisterClient& client) {
    const auto high = client.ReadRegister(kDeviceMacHigh);
    if (!high.Done()) {
        return {high.outcome, {}};
    }
    const auto low = client.ReadRegister(kDeviceMacLow);
    if (!low.Done()) {
        return {low.outcome, {}};
    }
    return {low.outcome, MacFromRegisters(high.value, low.value)};
}

std::optional<std::chrono::milliseconds> ReadDiscoveryAckDelay(RegisterClient& client) {
    const auto capability = client.ReadRegister(kGvcpCapability);
    if (!capability.Done() || (capability.value & kCapabilityDiscoveryAckDelay) == 0) {
        return std::nullopt;
    }
    const auto delay = client.ReadRegister(kDiscoveryAckDelay);
    // A register that reads 0 gives a delay of 0 ms, which is not the same as none.
    return delay.Done() ? std::optional(std::chrono::milliseconds{delay.value}) : std::nullopt;
}

// `was` matters just for commands that changed nothing: a refused first write stays Before, while
// a refused write back stays Written or Unknown.
Held AfterWrite(Held was, const CommandOutcome& outcome, bool puttingBack) {
    switch (outcome.kind) {
        case CommandOutcome::Kind::Done: return puttingBack ? Held::Before : Held::Written;
        // The command may have arrived and taken effect with only its acknowledge lost.
        case CommandOutcome::Kind::NoAnswer:
        case CommandOutcome::Kind::ResendFailed:
        case CommandOutcome::Kind::MalformedAnswer: return Held::Unknown;
        default: return was;  // refused, or never sent
    }
}

Held FromReadBack(const Piece& piece, const Datagram& read) {
    const auto same = [&](const Datagram& value) {
        // The mask applies to two register-sized values. Memory areas and answers of another
        // length are compared whole, so a short answer cannot match by accident.
        if (piece.memory || value.size() != kRegisterSize || read.size() != kRegisterSize) {
            return value == read;
        }
        return (ReadU32(value, 0) & piece.compared) == (ReadU32(read, 0) & piece.compared);
    };
    // The new value is tried first, so a piece whose old and new values are equal reads back as
    // Written.
    if (same(piece.after)) {
        return Held::Written;
    }
    return same(piece.before) ? Held::Before : Held::Other;
}

// Unknown and Other are restored as well as Written, since the new value may be in the camera. For
// Written, Unknown, Before the plan is the second piece and then the first. Counting down with the
// decrement in the test lets the unsigned index reach 0 without wrapping.
std::vector<Piece> PlanWriteBack(const std::vector<Piece>& pieces, const std::vector<Held>& held) {
    std::vector<Piece> back;
    for (std::size_t index = std::min(pieces.size(), held.size()); index-- > 0;) {
        if (held[index] != Held::Before) {
            Piece piece = pieces[index];
            // `before` is kept, so both values of the planned piece are now the old one.
            piece.after = piece.before;
            back.push_back(std::move(piece));
        }
    }
    return back;
}

std::uint32_t ConfigurationBitsFor(IpMode mode) {
    switch (mode) {
        case IpMode::Persistent: return kIpConfigPersistent | kIpConfigLinkLocal;
        case IpMode::Dhcp: return kIpConfigDhcp | kIpConfigLinkLocal;
        case IpMode::LinkLocalOnly: return kIpConfigLinkLocal;
    }
    // Reached just for a value outside the enumeration, which is treated as link-local.
    return kIpConfigLinkLocal;
}

bool CapabilityRefuses(std::uint32_t capability, IpMode mode) {
    // Link-local is taken out of the needed bits, so LinkLocalOnly needs none and is not refused,
    // whatever the capability says.
    const std::uint32_t needed = ConfigurationBitsFor(mode) & ~kIpConfigLinkLocal;
    return capability != 0 && (capability & needed) != needed;
}

SettingOutcome ApplyIpConfiguration(RegisterClient& client, const IpConfigurationRequest& request,
                                    const std::optional<MacAddress>& expected, const Stops& stops) {
    const auto capability =
        ReadCapability(client, kNetworkInterfaceCapability,
                       [&](std::uint32_t value) { return CapabilityRefuses(value, request.mode); });
    if (const auto* ended = std::get_if<SettingOutcome>(&capability)) {
        return *ended;
    }
    // Read before control is taken, so this extra command does not lengthen the time the camera is
    // held.
    const bool pendingAck = (PendingAckOffer(client) & kCapabilityPendingAck) != 0;

    return UnderControl(client, stops, expected, pendingAck, [&](ControlSession& session, Guard& guard) {
        // What each register held is read before the first write, so that it can be put back.
        std::vector<Piece> pieces;
        std::vector<std::pair<RegisterAddress, std::uint32_t>> writes;
        if (request.mode == IpMode::Persistent) {
            writes = {{kPersistentIpAddress, request.ip},
                      {kPersistentSubnetMask, request.mask},
                      {kPersistentDefaultGateway, request.gateway}};
        }
        // The configuration register goes last, so the persistent address, mask and gateway are
        // stored before the mode that uses them is switched on. Restoring runs in reverse, so the
        // old mode returns first. The 0 is a placeholder, replaced below once the register's
        // present value is known.
        writes.emplace_back(kNetworkInterfaceConfiguration, 0);
        for (const auto& [address, value] : writes) {
            if (guard.Stopped()) {
                return Outcome(Kind::Interrupted);
            }
            const auto before = client.ReadRegister(address);
            if (!before.Done()) {
                return Ended(guard, address, before.outcome);
            }
            Piece piece{address, Word(before.value), Word(value), false, 0xFFFFFFFF};
            if (address == kNetworkInterfaceConfiguration) {
                // The register's other bits (pause frames and the like) are the camera's own.
                piece.after = Word((before.value & ~kIpConfigBits) | ConfigurationBitsFor(request.mode));
                // The read-back judges just the bits this change sets, so a change in one of the
                // camera's own bits does not turn the outcome into NotKept.
                piece.compared = kIpConfigBits;
            }
            pieces.push_back(std::move(piece));
        }
        return WritePieces(client, session, guard, std::move(pieces));
    });
}

// The length is judged first, so a name that is both too long and unprintable gives TooLong.
// Sixteen bytes pass and seventeen do not; an empty name passes. Bytes from 0x80 up are refused
// whether char is signed or not.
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
                                    const std::optional<MacAddress>& expected, const Stops& stops) {
    // Unlike the IP capability, a word of 0 is a refusal here, because the name's bit must be set.
    const auto read = ReadCapability(client, kGvcpCapability, [](std::uint32_t value) {
        return (value & kCapabilityUserDefinedName) == 0;
    });
    if (const auto* ended = std::get_if<SettingOutcome>(&read)) {
        return *ended;
    }
    const std::uint32_t capability = std::get<std::uint32_t>(read);
    // The zeros overwrite what is left of a longer earlier name, and an empty name clears the
    // field. The copy does not check the length, so a name over 16 bytes would run past the
    // buffer; that is why the caller must check it first.
    Datagram padded(kUserDefinedNameSize, 0);
    std::copy(name.begin(), name.end(), padded.begin());

    return UnderControl(client, stops, expected, (capability & kCapabilityPendingAck) != 0,
                        [&](ControlSession& session, Guard& guard) {
        if (guard.Stopped()) {
            return Outcome(Kind::Interrupted);
        }
        // The old name is fetched with a memory read whether or not the camera takes memory
        // writes, and its bytes are what a put-back restores.
        const auto before = client.ReadMemory(kUserDefinedName, kUserDefinedNameSize);
        if (!before.Done()) {
            return Ended(guard, kUserDefinedName, before.outcome);
        }
        std::vector<Piece> pieces;
        if ((capability & kCapabilityWriteMemory) != 0) {
            pieces.push_back({kUserDefinedName, before.value, padded, true, 0xFFFFFFFF});
        } else {
            // Without memory writes the name goes a register at a time.
            for (std::size_t at = 0; at < padded.size(); at += kRegisterSize) {
                const auto offset = static_cast<std::ptrdiff_t>(at);
                const auto end = static_cast<std::ptrdiff_t>(at + kRegisterSize);
                // With 4-byte registers the 16 bytes become four pieces, at 0x00E8, 0x00EC, 0x00F0
                // and 0x00F4. Each is tracked alone, so if the third write fails, the first two
                // are still put back.
                pieces.push_back({static_cast<RegisterAddress>(kUserDefinedName + at),
                                  Datagram(before.value.begin() + offset, before.value.begin() + end),
                                  Datagram(padded.begin() + offset, padded.begin() + end), false,
                                  0xFFFFFFFF});
            }
        }
        return WritePieces(client, session, guard, std::move(pieces));
    });
}

}  // namespace gvcp
