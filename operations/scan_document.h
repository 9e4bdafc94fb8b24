// The JSON document of a scan, as `vantrel-cli scan --json` writes it and the window exports it,
// written one camera at a time so that a list of thousands is never held whole; and the one
// place every JSON document gets its format version.
#pragma once

#include "gvcp/ip_config.h"
#include "operations/scan_results.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace operations {

// The version of the documents' shape, which every document names as "format_version". It goes
// up when a field goes, is renamed, or changes its type or meaning; a field may be added within
// a version.
inline constexpr int kJsonFormatVersion = 1;

// `document` as written: with its format version, indented, one line feed at its end. Interface
// names and the system's messages need not be UTF-8: what is not becomes U+FFFD rather than
// ending the program.
std::string Document(nlohmann::json document);

nlohmann::json IpConfigJson(gvcp::IpConfig config);
// One camera of the scan document.
nlohmann::json CameraJson(const ScannedCamera& camera);

// Takes the document piece by piece, in order.
using DocumentSink = std::function<void(std::string_view)>;

// The scan document: the cameras, the wait and the warnings as the front end worded them,
// byte for byte what Document() makes of them whole.
void WriteScanDocument(const CameraList& cameras, std::chrono::milliseconds wait,
                       const std::vector<std::string>& warnings, const DocumentSink& sink);
void WriteScanDocument(const std::vector<ScannedCamera>& cameras, std::chrono::milliseconds wait,
                       const std::vector<std::string>& warnings, const DocumentSink& sink);

}  // namespace operations
