// Import CSV: the file the operator picks, checked whole, each bad line shown with its number
// before anything is sent; then one discovery and ARP probes of the new addresses, and the plan
// shown with every refusal before the operator confirms it. A confirmed plan becomes one action
// that addresses its cameras by MAC and looks for them at their new addresses.
#pragma once

#include "platform/dialog/dialog.h"
#include "ui/address_work.h"
#include "ui/camera_action.h"
#include "ui/csv_import.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {

// The path of the file to read; none when the operator cancels.
using ChooseFile = std::function<std::optional<std::string>()>;
using ReadFile = std::function<FileText(const std::string& path)>;

// The work, or none when the operator cancels (the file, the checks or the plan) or the file or
// its plan is refused, which a message box or the plan over `owner` then says. `readFile` empty:
// the file system.
std::optional<ActionWork> PrepareCsvImport(CDialog& owner, const ChooseFile& chooseFile,
                                           const ReadFile& readFile, const AddressWorkSettings& settings);

}  // namespace ui
