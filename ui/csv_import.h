// A CSV file of cameras to address, as set --from reads it: every line checked, and each camera
// kept from the host's own addresses, before anything is sent.
#pragma once

#include "operations/addressing.h"
#include "platform/net/ipv4_interfaces.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

struct FileText {
    std::optional<std::string> text;  // absent when the file cannot be read
    std::string failure;              // then the system's reason
};

FileText ReadFileFromDisk(const std::string& path);

// Pure: the cameras of the file in its order, or one line for each of its faults, numbered.
std::variant<std::vector<operations::PlannedCamera>, std::vector<std::string>> PlanImport(
    const std::string& text, const std::vector<platform::Ipv4Interface>& host);

}  // namespace ui
