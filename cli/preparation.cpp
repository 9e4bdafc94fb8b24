/*
 * Gathers what a sending command needs and runs its discovery. PrepareToSend() reads the wait and
 * then the host; each reader returns either its value or the exit status of a refusal already
 * reported, so a caller passes the status on and prints nothing more. The resulting Preparation
 * feeds Discover() or DiscoverListed(), which build channel settings from the environment, run the
 * shared operation and have Worded() put its outcome into words. RegistersOf() and SteeringOf()
 * copy environment values into the form the operations take.
 */
#include "cli/preparation.h"

#include "cli/interface_states.h"
#include "cli/operation_words.h"
#include "cli/validation.h"

#include <utility>

namespace cli {

gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only) {
    return operations::ChannelFor(environment.channel, wait, only, environment.stopRequested);
}

std::variant<operations::Host, ExitStatus> ReadHost(const Environment& environment,
                                        const std::optional<std::string>& interfaceName,
                                        Reporter& reporter) {
    // The query comes from the environment as a callable, so whoever fills the environment decides
    // where the interface list comes from.
    platform::Ipv4InterfaceQuery query = environment.queryInterfaces();
    if (!query.status) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot list the host's interfaces: " + query.status.Text());
    }
    // The list is moved out of `query` here, so the check below has to look in `host.interfaces`;
    // `query.interfaces` must not be read again.
    operations::Host host{std::move(query.interfaces), std::nullopt};
    if (interfaceName) {
        const auto checked = CheckInterface(*interfaceName, host.interfaces);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        // Set only for a name that passed the check. Without a name `only` stays empty, and
        // SettingsFor() then passes no single interface on.
        host.only = std::get<platform::Ipv4Interface>(checked);
    }
    return host;
}

std::vector<std::string> CannotBroadcast(const operations::Host& host) {
    return operations::CanBroadcast(host) ? std::vector<std::string>{}
                                          : NoBroadcastInterface(host.interfaces);
}

std::variant<std::chrono::milliseconds, ExitStatus> ReadWait(
    const std::optional<std::string>& text, std::chrono::milliseconds otherwise,
    Reporter& reporter) {
    // The fallback is returned as it is, without CheckWait(), so callers must pass a usable
    // default such as kScanWait or kSetWait.
    if (!text) {
        return otherwise;
    }
    const auto checked = CheckWait(*text);
    if (const auto* refusal = RefusalOf(checked)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    return std::get<std::chrono::milliseconds>(checked);
}

std::variant<Preparation, ExitStatus> PrepareToSend(const Environment& environment,
                                                    const std::optional<std::string>& waitText,
                                                    std::chrono::milliseconds otherwise,
                                                    const std::optional<std::string>& interfaceName,
                                                    Reporter& reporter) {
    // The wait is read first, so a bad wait is refused before the host's interfaces are queried.
    // Returning at the first refusal means that a command with a bad wait and a bad interface name
    // reports only the wait.
    const auto wait = ReadWait(waitText, otherwise, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&wait)) {
        return *refused;
    }
    auto read = ReadHost(environment, interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    // `read` is deliberately not const: a const variant would turn this move into a copy of the
    // whole interface list.
    return Preparation{std::get<std::chrono::milliseconds>(wait), std::move(std::get<operations::Host>(read))};
}

Discovery Discover(const Environment& environment, const operations::Host& host,
                   std::chrono::milliseconds wait, std::optional<platform::Ipv4Value> unicast) {
    operations::Discovery found =
        operations::Discover(SettingsFor(environment, wait, host.only), host, unicast);
    // Worded() leaves the cameras empty, so they are added afterwards. Moving them last also means
    // that `found` is still whole while it is being worded.
    Discovery discovery = Worded(found, host, wait);
    discovery.result.cameras = std::move(found.cameras);
    return discovery;
}

ListedDiscovery DiscoverListed(const Environment& environment, const operations::Host& host,
                               std::chrono::milliseconds wait,
                               std::optional<platform::Ipv4Value> unicast) {
    operations::ListedDiscovery found =
        operations::DiscoverListed(SettingsFor(environment, wait, host.only), host, unicast);
    // Braced initializers are evaluated from left to right, so Worded() reads `found` before its
    // cameras are moved away.
    return ListedDiscovery{Worded(found, host, wait), std::move(found.cameras)};
}

operations::RegisterSettings RegistersOf(const Environment& environment) {
    // Values are matched by position: port, first try window, longest try window, number of tries.
    // Swapping the two windows could go unnoticed by the compiler.
    return operations::RegisterSettings{environment.channel.destinationPort,
                                        environment.registerTryWindow,
                                        environment.registerLongestTryWindow,
                                        environment.registerTries};
}

operations::Steering SteeringOf(const Environment& environment) {
    return operations::Steering{environment.stopRequested, environment.abandonRequested,
                                environment.windDown, environment.progress};
}

}  // namespace cli
