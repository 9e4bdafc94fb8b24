#include "cli/operation_words.h"

#include "cli/validation.h"

#include <algorithm>

namespace cli {

std::string DroppedWarning(std::uint32_t dropped, int queueBytes) {
    return "the system dropped " + std::to_string(dropped) +
           " datagrams for a full receive queue of " + std::to_string(queueBytes) +
           " bytes, so cameras may be missing; run with CAP_NET_ADMIN or raise "
           "net.core.rmem_max";
}

std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host) {
    const auto found = std::find_if(host.begin(), host.end(),
                                    [&](const auto& entry) { return entry.index == index; });
    if (found != host.end()) {
        return found->name;
    }
    std::string unnamed(1, '#');
    unnamed += std::to_string(index);
    return unnamed;
}

std::vector<std::string> CopyWarnings(const std::vector<operations::CopyNotSent>& notSent,
                                      const std::string& what,
                                      const std::vector<platform::Ipv4Interface>& host) {
    std::vector<std::string> warnings;
    for (const operations::CopyNotSent& copy : notSent) {
        warnings.push_back(what + " did not leave through " +
                           InterfaceName(copy.interfaceIndex, host) + ": " + copy.status.Text());
    }
    return warnings;
}

std::vector<std::string> CommandWarnings(const std::vector<operations::CommandCopyNotSent>& notSent,
                                         const std::vector<platform::Ipv4Interface>& host) {
    std::vector<std::string> warnings;
    for (const operations::CommandCopyNotSent& one : notSent) {
        const auto words = CopyWarnings({one.copy}, "the command for " + MacText(one.mac), host);
        warnings.insert(warnings.end(), words.begin(), words.end());
    }
    return warnings;
}

std::string NotSentText(const operations::SetOutcome& outcome) {
    if (outcome.stopped) {
        return "stopped by Ctrl+C before it was sent";
    }
    return outcome.waitFailed ? "the wait for its answer failed: " + outcome.failure.Text()
                              : outcome.failure.Text();
}

std::string AckSourceName(const operations::AckSource& source) {
    if (!source.interfaceName.empty()) {
        return source.interfaceName;
    }
    std::string unnamed(1, '#');
    unnamed += std::to_string(source.interfaceIndex);
    return unnamed;
}

}  // namespace cli
