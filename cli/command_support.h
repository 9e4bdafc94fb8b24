// What the commands share: the way an outcome is written, the host's interfaces, the checked
// wait, a channel's settings, a discovery of every camera, and one static-address command.
#pragma once

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/progress_line.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "gvcp/camera_settings.h"
#include "gvcp/command_channel.h"
#include "operations/addressing.h"
#include "operations/camera_access.h"
#include "operations/scan.h"

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli {

inline constexpr std::chrono::milliseconds kScanWait{1000};
inline constexpr std::chrono::milliseconds kSetWait{4000};

// Writes a command's outcome the way it was asked for, and gives its exit status. Within a
// batch, each message and each line of text starts with the line of the file it is about.
class Reporter {
public:
    Reporter(bool json, std::ostream& out, std::ostream& err, std::string linePrefix = {})
        : json_(json), out_(out), err_(err), linePrefix_(std::move(linePrefix)) {}

    bool Json() const { return json_; }
    ExitStatus Refuse(ExitStatus status, const std::vector<std::string>& messages);
    ExitStatus Refuse(ExitStatus status, const std::string& message) {
        return Refuse(status, std::vector<std::string>{message});
    }
    void Warn(const std::vector<std::string>& warnings);
    void Write(const std::string& text, const std::string& json);
    // A progress line on the same stream, wiped before each message.
    void ClearsFirst(ProgressLine* line) { progress_ = line; }
    // A reporter for one line of a batch file: its messages and text start with the line, and
    // with --json its document goes to `document`, for the batch to gather.
    Reporter ForLine(std::size_t line, std::ostream& document) const {
        Reporter reporter(json_, json_ ? document : out_, err_, "line " + std::to_string(line) + ": ");
        reporter.progress_ = progress_;
        return reporter;
    }

private:
    bool json_;
    std::ostream& out_;
    std::ostream& err_;
    std::string linePrefix_;
    ProgressLine* progress_ = nullptr;
};

// The settings of one command: its reply window, and the one interface a broadcast leaves by
// when the person named one.
gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only);


std::variant<operations::Host, ExitStatus> ReadHost(const Environment& environment,
                                        const std::optional<std::string>& interfaceName,
                                        Reporter& reporter);

// Why a broadcast out of every interface cannot leave the host, and what to do; empty when an
// interface can carry it, or when the person named one.
std::vector<std::string> CannotBroadcast(const operations::Host& host);

std::variant<std::chrono::milliseconds, ExitStatus> ReadWait(
    const std::optional<std::string>& text, std::chrono::milliseconds otherwise,
    Reporter& reporter);

// What every command that sends reads first, in this order: its reply window (`waitText`
// checked, or `otherwise`) and the host. A refusal is reported and its status returned.
struct Preparation {
    std::chrono::milliseconds wait;
    operations::Host host;
};
std::variant<Preparation, ExitStatus> PrepareToSend(const Environment& environment,
                                                    const std::optional<std::string>& waitText,
                                                    std::chrono::milliseconds otherwise,
                                                    const std::optional<std::string>& interfaceName,
                                                    Reporter& reporter);

struct Discovery {
    ScanResult result;
    // Why nothing went out (the result is then empty): no interface can broadcast, or the
    // system refused the send. One line each.
    std::vector<std::string> notSent;
    platform::SystemStatus receiveStatus;  // a failure that ended the wait early
    bool stopped = false;                  // a stop asked for ended the wait early
};

// One discovery, broadcast out of the host's interfaces (or the one named) or to `unicast`,
// and every camera that answers within `wait`, or until the environment's stop says so. A
// broadcast out of every interface warns of each one passed over for being down or without a
// carrier, and goes nowhere when none can carry it.
Discovery Discover(const Environment& environment, const operations::Host& host,
                   std::chrono::milliseconds wait, std::optional<platform::Ipv4Value> unicast);

// A discovery's values in words: why it did not go out, and what may make its list incomplete.
Discovery Worded(const operations::Discovery& found, const operations::Host& host,
                 std::chrono::milliseconds wait);

// How the environment shapes register commands, and steers an operation.
operations::RegisterSettings RegistersOf(const Environment& environment);
operations::Steering SteeringOf(const Environment& environment);

// The exit status a change to a camera ends with.
ExitStatus ExitStatusOf(const gvcp::SettingOutcome& outcome);

// A camera still held after the work is freed by its own heartbeat timeout; says so.
void WarnIfNotReleased(const gvcp::SettingOutcome& outcome, Reporter& reporter);

}  // namespace cli
