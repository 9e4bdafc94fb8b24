// What the commands share: writing a result or a refusal, reading the host's interfaces and
// the person's values, one discovery, and static-address commands.
#pragma once

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/results.h"
#include "cli/scan_results.h"
#include "gvcp/command_channel.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace cli {

// How long a command listens for answers unless told otherwise.
inline constexpr std::chrono::milliseconds kScanWait{1000};
inline constexpr std::chrono::milliseconds kSetWait{4000};

// Writes a command's outcome the way it was asked for, and gives its exit status.
class Reporter {
public:
    Reporter(bool json, std::ostream& out, std::ostream& err) : json_(json), out_(out), err_(err) {}

    ExitStatus Refuse(ExitStatus status, const std::vector<std::string>& messages);
    ExitStatus Refuse(ExitStatus status, const std::string& message) {
        return Refuse(status, std::vector<std::string>{message});
    }
    void Warn(const std::vector<std::string>& warnings);
    void Write(const std::string& text, const std::string& json) { out_ << (json_ ? json : text); }

private:
    bool json_;
    std::ostream& out_;
    std::ostream& err_;
};

// The interface's name, or "#INDEX" when the host lists none of that index.
std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host);

// One line for each interface that a command's copies did not leave through.
std::vector<std::string> SendWarnings(const gvcp::SendResult& sent, const std::string& what,
                                      const std::vector<platform::Ipv4Interface>& host);

// The settings of one command: its reply window, and the one interface a broadcast leaves by
// when the person named one.
gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only);

// What the commands share before they send: the host's interfaces and the one named.
struct Host {
    std::vector<platform::Ipv4Interface> interfaces;
    std::optional<platform::Ipv4Interface> only;
};

std::variant<Host, ExitStatus> ReadHost(const Environment& environment,
                                        const std::optional<std::string>& interfaceName,
                                        Reporter& reporter);

std::variant<std::chrono::milliseconds, ExitStatus> ReadWait(
    const std::optional<std::string>& text, std::chrono::milliseconds otherwise,
    Reporter& reporter);

// One discovery, broadcast (out of the named interface, or every one) or to `target`, and
// every camera that answered within `wait`.
struct Discovery {
    std::vector<ScannedCamera> cameras;
    std::vector<std::string> warnings;  // what may make the list incomplete
    platform::SystemStatus sent;        // a failure: nothing was sent, `cameras` is empty
    platform::SystemStatus received;    // a failure: the wait ended early
};
Discovery Discover(const Environment& environment, const Host& host,
                   std::chrono::milliseconds wait, std::optional<gvcp::Ipv4Address> target);

// Each camera in turn on a few workers, each with a socket of its own; outcomes in the order
// given.
std::vector<SetOutcome> AddressAll(const std::vector<PlannedCamera>& cameras,
                                   const gvcp::ChannelSettings& settings, std::size_t workers,
                                   std::vector<std::string>& warnings,
                                   const std::vector<platform::Ipv4Interface>& host);

}  // namespace cli
