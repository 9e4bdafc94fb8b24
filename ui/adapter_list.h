// Fills the adapter list from the host's addresses and derives the address defaults from its
// current item. Written against the list and address-field operations only, so that any control
// offering them (the dialog's wrappers, a test's fake) can be driven.
#pragma once

#include "platform/net/ipv4.h"
#include "ui/address_defaults.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui {

inline constexpr std::size_t kMaxAdapterEntries = 10;

// The host's address-list answer: empty optional when the query failed.
using HostAddressAnswer = std::optional<std::vector<Ipv4Value>>;

// The list's texts: the first ten addresses of the answer, in its order.
std::vector<std::string> AdapterListTexts(const HostAddressAnswer& answer);

// Each text goes in at the position after the items already there, so the list keeps the
// answer's order even when the control would sort; the last item becomes current.
template <typename ComboBox>
void FillAdapterList(ComboBox& adapterList, const HostAddressAnswer& answer) {
    for (const std::string& text : AdapterListTexts(answer)) {
        adapterList.InsertString(adapterList.GetCount(), text);
    }
    adapterList.SetCurSel(adapterList.GetCount() - 1);
}

// Makes current the item that holds `address`, the host address an acknowledge arrived at, so
// that the suggestion derived from it lies on the LAN of the camera that answered. True when the
// current item changed; an address not in the list (0: not known) changes nothing.
template <typename ComboBox>
bool SelectAdapter(ComboBox& adapterList, Ipv4Value address) {
    if (address == 0) {
        return false;
    }
    const std::string text = platform::FormatDottedIpv4(address);
    for (int item = 0; item < adapterList.GetCount(); ++item) {
        if (adapterList.GetLBText(item) == text) {
            if (item == adapterList.GetCurSel()) {
                return false;
            }
            adapterList.SetCurSel(item);
            return true;
        }
    }
    return false;
}

// Writes the suggested address, then the class mask. With no current item there is nothing to
// derive from, and both fields stay as they are.
template <typename ComboBox, typename AddressControl>
void ApplyAddressDefaults(const ComboBox& adapterList, AddressControl& addressField,
                          AddressControl& maskField) {
    const int current = adapterList.GetCurSel();
    if (current < 0) {
        return;
    }
    const std::optional<Ipv4Value> adapterAddress =
        platform::ParseDottedIpv4(adapterList.GetLBText(current));
    if (!adapterAddress) {
        return;
    }
    const Ipv4Value suggested = SuggestedAddress(*adapterAddress);
    addressField.SetAddress(suggested);
    maskField.SetAddress(ClassMask(suggested));
}

}  // namespace ui
