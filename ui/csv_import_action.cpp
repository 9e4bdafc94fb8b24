#include "ui/csv_import_action.h"

#include "operations/scan.h"
#include "platform/dialog/message_box.h"
#include "ui/address_work.h"

namespace ui {

std::optional<ActionWork> PrepareCsvImport(const ChooseFile& chooseFile,
                                           const ReadFile& readFile,
                                           const std::vector<platform::Ipv4Interface>& host,
                                           const gvcp::ChannelSettings& channel,
                                           std::size_t parallelSets) {
    const std::optional<std::string> path = chooseFile();
    if (!path) {
        return std::nullopt;
    }
    const FileText file = readFile ? readFile(*path) : ReadFileFromDisk(*path);
    if (!file.text) {
        AfxMessageBox("Cannot read " + *path + ": " + file.failure);
        return std::nullopt;
    }
    auto planned = PlanImport(*file.text, host);
    if (const auto* refusals = std::get_if<std::vector<std::string>>(&planned)) {
        std::string text = *path + " was not imported, and nothing was sent:";
        for (const std::string& refusal : *refusals) {
            text += "\n" + refusal;
        }
        AfxMessageBox(text);
        return std::nullopt;
    }
    if (!operations::CanBroadcast(operations::Host{host, std::nullopt})) {
        AfxMessageBox("No interface of this computer can broadcast to the cameras: connect one, "
                      "switch it on, and import again.");
        return std::nullopt;
    }
    return AddressWork(channel, host, std::nullopt,
                       std::move(std::get<std::vector<operations::PlannedCamera>>(planned)), parallelSets);
}

}  // namespace ui
