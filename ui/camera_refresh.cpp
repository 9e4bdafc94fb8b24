/*
 * Runs one refresh of the camera list and words its result. Refresh reads the interfaces, then
 * broadcasts one discovery over them, and leaves everything it learnt in a RefreshOutcome;
 * RefreshStatus turns that into the status line, appending what RefreshWarnings finds. RefreshWait
 * stands apart: it works out the listening time that a caller can hand to Refresh as its wait.
 */
#include "ui/camera_refresh.h"

#include "ui/camera_selection.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace ui {
namespace {

// An interface with several addresses is named once.
std::string Names(const std::vector<platform::Ipv4Interface>& interfaces,
                  bool (*pick)(const platform::Ipv4Interface&)) {
    std::vector<std::string> picked;
    std::string names;
    for (const platform::Ipv4Interface& candidate : interfaces) {
        // Only picked entries are remembered, so an interface whose first entry fails the test can
        // still be named by a later one. Names keep the order in which they first pass.
        if (!pick(candidate) ||
            std::find(picked.begin(), picked.end(), candidate.name) != picked.end()) {
            continue;
        }
        picked.push_back(candidate.name);
        names += names.empty() ? "" : ", ";
        names += candidate.name;
    }
    return names;
}

// What an answer sent at the end of a camera's discovery acknowledge delay needs to arrive.
constexpr std::chrono::milliseconds kAnswerWay{250};

}  // namespace

RefreshOutcome Refresh(const gvcp::ChannelSettings& channel,
                       const std::function<platform::Ipv4InterfaceQuery()>& queryInterfaces,
                       std::chrono::milliseconds wait, const std::function<bool()>& stopRequested) {
    RefreshOutcome outcome;
    platform::Ipv4InterfaceQuery query = queryInterfaces();
    outcome.interfacesStatus = query.status;
    // On failure the outcome keeps an empty interface list and a default discovery, so
    // interfacesStatus has to be read before either.
    if (!query.status) {
        return outcome;
    }
    // Filled before the host is built: the host takes its interfaces from the outcome, and the
    // query's own list is moved from here.
    outcome.interfaces = std::move(query.interfaces);
    const operations::Host host{outcome.interfaces, std::nullopt};
    outcome.discovery = operations::Discover(
        operations::ChannelFor(channel, wait, std::nullopt, stopRequested), host, std::nullopt);
    return outcome;
}

std::chrono::milliseconds RefreshWait(std::chrono::milliseconds wait,
                                      std::chrono::steady_clock::time_point now,
                                      std::optional<std::chrono::steady_clock::time_point> earlier,
                                      std::chrono::milliseconds ackDelay) {
    // Rounded up, so that a fraction of a millisecond still owed to the earlier discovery is not
    // cut off.
    const auto stillAnswered =
        earlier ? std::chrono::ceil<std::chrono::milliseconds>(*earlier + wait - now)
                : std::chrono::milliseconds{0};
    // With a wait of 1000 ms and an earlier discovery sent 400 ms ago, 600 ms are still owed and
    // the refresh listens for 1600 ms; an ackDelay of 2000 ms raises that to 2250 ms. The clamp
    // drops an earlier window already over and caps the extension at one wait, which must not be
    // negative.
    return std::max(wait + std::clamp(stillAnswered, std::chrono::milliseconds{0}, wait),
                    ackDelay > std::chrono::milliseconds{0} ? ackDelay + kAnswerWay
                                                            : std::chrono::milliseconds{0});
}

std::vector<std::string> RefreshWarnings(const RefreshOutcome& outcome) {
    std::vector<std::string> warnings;
    const auto isDown = [](const platform::Ipv4Interface& candidate) {
        return !candidate.loopback && !candidate.up;
    };
    // Requires the interface to be up, so an entry that is down gets the first warning and not
    // this one as well.
    const auto hasNoCarrier = [](const platform::Ipv4Interface& candidate) {
        return !candidate.loopback && candidate.up && !candidate.carrier;
    };
    if (const std::string down = Names(outcome.interfaces, isDown); !down.empty()) {
        warnings.push_back("Down, not asked: " + down);
    }
    if (const std::string noCarrier = Names(outcome.interfaces, hasNoCarrier); !noCarrier.empty()) {
        warnings.push_back("No carrier, not asked: " + noCarrier);
    }
    const operations::Discovery& discovery = outcome.discovery;
    if (!discovery.copiesNotSent.empty()) {
        warnings.push_back("The discovery did not leave through " +
                           std::to_string(discovery.copiesNotSent.size()) + " interface(s)");
    }
    if (discovery.droppedBySystem > 0) {
        warnings.push_back(std::to_string(discovery.droppedBySystem) +
                           " answers were lost to a full receive queue: cameras may be missing");
    }
    if (!discovery.receiveStatus) {
        warnings.push_back("Listening failed: " + discovery.receiveStatus.Text() +
                           "; cameras may be missing");
    }
    return warnings;
}

std::string RefreshStatus(const RefreshOutcome& outcome, std::size_t listed, std::size_t shown,
                          std::size_t marked) {
    // Tested first, because without interfaces the discovery was never tried and its fields say
    // nothing.
    if (!outcome.interfacesStatus) {
        return "Cannot list this computer's interfaces: " + outcome.interfacesStatus.Text();
    }
    const operations::Discovery& discovery = outcome.discovery;
    switch (discovery.notSent) {
        case operations::Discovery::NotSent::No: break;
        case operations::Discovery::NotSent::NoBroadcastInterface:
            return "Nothing can broadcast: every interface is down, has no carrier or is "
                   "loopback. Connect the camera network and refresh.";
        case operations::Discovery::NotSent::SendFailed:
            return "The discovery could not be sent: " + discovery.sendStatus.Text();
    }
    // Three cameras listed, two shown and one marked give "3 cameras, 2 shown, 1 marked."; the
    // shown count appears only when it differs from the listed one.
    std::string text = CamerasText(listed);
    if (shown != listed) {
        text += ", " + std::to_string(shown) + " shown";
    }
    if (marked > 0) {
        text += ", " + std::to_string(marked) + " marked";
    }
    // Warnings carry no full stop of their own: each is joined by one, and the last is closed by
    // the return.
    for (const std::string& warning : RefreshWarnings(outcome)) {
        text += ". " + warning;
    }
    return text + ".";
}

}  // namespace ui
