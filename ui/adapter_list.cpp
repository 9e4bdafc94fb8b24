/*
 * Turns the host's address answer into at most ten dotted texts for the adapter list; a failed
 * query gives none, as an empty answer does.
 */
#include "ui/adapter_list.h"

#include <algorithm>

namespace ui {

std::vector<std::string> AdapterListTexts(const HostAddressAnswer& answer) {
    std::vector<std::string> texts;
    if (!answer) {
        return texts;
    }
    const std::size_t count = std::min(answer->size(), kMaxAdapterEntries);
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        texts.push_back(platform::FormatDottedIpv4((*answer)[i]));
    }
    return texts;
}

}  // namespace ui
