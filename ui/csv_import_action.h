// Import CSV: the file the operator picks, checked whole, each bad line shown with its number
// before anything is sent; a good file becomes one action that addresses its cameras by MAC.
#pragma once

#include "gvcp/command_channel.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/camera_action.h"
#include "ui/csv_import.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The path of the file to read; none when the operator cancels.
using ChooseFile = std::function<std::optional<std::string>()>;
using ReadFile = std::function<FileText(const std::string& path)>;

// The work, or none when the operator cancels or the file is refused, which a message box over
// the running window then says. `readFile` empty: the file system.
std::optional<ActionWork> PrepareCsvImport(const ChooseFile& chooseFile,
                                           const ReadFile& readFile,
                                           const std::vector<platform::Ipv4Interface>& host,
                                           const gvcp::ChannelSettings& channel,
                                           std::size_t parallelSets);

}  // namespace ui
