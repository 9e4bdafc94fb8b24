// How info, config and name reach their camera, in the command line's words: the target and the
// host checked, the camera reached by the shared operation, and each refusal said.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/preparation.h"
#include "cli/reporter.h"
#include "gvcp/register_client.h"
#include "operations/addressing.h"
#include "operations/camera_reach.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace cli {

// The target checked, the host and the wait read, the camera reached (given its persistent
// address first when `setFirst` is asked); each refusal is reported and its status returned.
std::variant<operations::Reached, ExitStatus> ReachCamera(
    const std::string& targetText, const std::optional<std::string>& interfaceName,
    const std::optional<std::string>& waitText, bool setFirst,
    const std::optional<operations::Addressing>& persistent, const Environment& environment,
    Reporter& reporter);

// Why the device at `camera`'s address is not the camera meant, or could not say; none when it
// is.
std::optional<ExitStatus> RefuseIdentity(operations::Identity identity,
                                         const operations::CameraAt& camera,
                                         const gvcp::CommandResult<gvcp::MacAddress>& mac,
                                         Reporter& reporter);

// Said at once on a stop, since the write-back may take a moment.
std::function<void()> Stopping(Reporter& reporter);

}  // namespace cli
