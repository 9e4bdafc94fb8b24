// What a scan found, as the scan command and every command that looks for a camera word it:
// the cameras, the wait, and what may make the list incomplete.
#pragma once

#include "operations/scan_results.h"

#include <chrono>
#include <string>
#include <vector>

namespace cli {

struct ScanResult {
    std::vector<operations::ScannedCamera> cameras;
    std::chrono::milliseconds wait{0};
    std::vector<std::string> warnings;  // what may make the list incomplete
};

}  // namespace cli
