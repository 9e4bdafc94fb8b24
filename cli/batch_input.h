// The batch file of set --from and config --persistent --from: read from a file or standard
// input, every line checked against the host, all before anything is sent.
#pragma once

#include "cli/preparation.h"
#include "operations/addressing.h"

#include <string>
#include <variant>
#include <vector>

namespace cli {

// "-" names standard input.
inline constexpr const char* kStandardInput = "-";

// The text of `path` from the disk, or of standard input, read until its end or until it is
// sure to be refused (operations::CsvLimits), so that an endless input is never held whole; a
// stop asked for meanwhile ends the reading at once.
FileText ReadFromDisk(const std::string& path, const Environment& environment);

// Every camera of the file, each line checked; any refusal is reported, with its file and line,
// and nothing is to be sent.
std::variant<std::vector<operations::PlannedCamera>, ExitStatus> ReadBatch(const std::string& path,
                                                                const Environment& environment,
                                                                Reporter& reporter);

// Refuses, with its file and line, each camera that would be given one of the host's own
// addresses; none when every camera may have its address.
std::optional<ExitStatus> RefuseHostAddresses(const std::vector<operations::PlannedCamera>& cameras,
                                              const std::string& path, const operations::Host& host,
                                              Reporter& reporter);

}  // namespace cli
