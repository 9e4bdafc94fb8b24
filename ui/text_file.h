// A text written whole to a file of the operator's choice.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

// Writes the bytes as they are, replacing the file; none when written, else the system's reason.
std::optional<std::string> WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace ui
