/*
 * Turns a listed camera into the texts of its table row. RowOf formats the addresses, cleans the
 * texts the camera sent, then puts its presence and the marks from MarksOf into one cell, while
 * the matching advice builds up the tooltip line by line. RowMatches later filters on those
 * finished cells, so a filter sees exactly what the operator sees, marks included. CameraColumn
 * indexes both the cells and the headings, which ties their order together.
 */
#include "ui/camera_rows.h"

#include "gvcp/addresses.h"
#include "platform/net/ipv4.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace ui {
namespace {

constexpr platform::Ipv4Value kLinkLocalNetwork = 0xA9FE0000;  // 169.254.0.0
constexpr platform::Ipv4Value kLinkLocalMask = 0xFFFF0000;

std::string Shown(const std::string& bytes) {
    std::string shown;
    std::transform(bytes.begin(), bytes.end(), std::back_inserter(shown), [](char byte) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte;
        // the cast keeps such bytes, and so UTF-8 text, unchanged.
        const auto value = static_cast<unsigned char>(byte);
        return value < 0x20 || value == 0x7F ? '?' : byte;
    });
    return shown;
}

// A text the camera did not supply becomes an empty cell, the same as one supplied empty.
std::string Shown(const std::optional<std::string>& bytes) { return bytes ? Shown(*bytes) : ""; }

std::string InterfaceNames(const std::vector<operations::SeenOn>& seenOn) {
    std::string names;
    for (const operations::SeenOn& seen : seenOn) {
        if (!names.empty()) {
            names += ", ";
        }
        // An interface without a name is shown by its index, so index 3 reads "#3" and the cell
        // still tells where the camera answered.
        if (seen.name.empty()) {
            names += '#';
            names += std::to_string(seen.index);
        } else {
            names += seen.name;
        }
    }
    return names;
}

// Lists each method that is set, in a fixed order: DHCP and link-local together give "DHCP,
// link-local", and none set gives "none" rather than a blank cell.
std::string IpConfigurationText(gvcp::IpConfig config) {
    std::string text;
    const auto add = [&text](bool set, const char* name) {
        if (set) {
            text += text.empty() ? "" : ", ";
            text += name;
        }
    };
    add(config.Persistent(), "persistent");
    add(config.Dhcp(), "DHCP");
    add(config.LinkLocal(), "link-local");
    return text.empty() ? "none" : text;
}

// Puts the line break before every line but the first, so the tooltip never ends in an empty line.
void AddLine(std::string& text, std::string_view line) {
    if (!text.empty()) {
        text += '\n';
    }
    text += line;
}

char Lower(char byte) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold;
    // hence the cast on the way in.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
}

}  // namespace

const std::array<ColumnHeading, kCameraColumnCount>& CameraColumnHeadings() {
    // Entries must stand in the order of CameraColumn, since a heading is matched to its cells by
    // position alone. Too few entries would still compile and leave the last headings with a null
    // text.
    static const std::array<ColumnHeading, kCameraColumnCount> headings{{
        {"Interface", 64},
        {"MAC", 118},
        {"IP", 100},
        {"Marks", 150},
        {"Mask", 108},
        {"Gateway", 90},
        {"IP configuration", 130},
        {"Manufacturer", 100},
        {"Model", 80},
        {"Serial number", 90},
        {"Name", 90},
    }};
    return headings;
}

// One camera can carry several marks. Most are copied from flags the scan has already set; only
// the last two are worked out here, from the address itself. The order of the tests is the order
// in which the marks cell and the tooltip show them.
std::vector<Mark> MarksOf(const operations::ScannedCamera& camera) {
    std::vector<Mark> marks;
    if (camera.offSubnet) {
        marks.push_back(Mark::OffSubnet);
    }
    if (camera.hostOutsideMask) {
        marks.push_back(Mark::HostOutsideMask);
    }
    if (camera.noMask) {
        marks.push_back(Mark::NoMask);
    }
    if (camera.maskNotContiguous) {
        marks.push_back(Mark::MaskNotContiguous);
    }
    if (camera.networkAddress) {
        marks.push_back(Mark::NetworkAddress);
    }
    if (camera.broadcastAddress) {
        marks.push_back(Mark::BroadcastAddress);
    }
    if (camera.gatewayOutsideSubnet) {
        marks.push_back(Mark::GatewayOutsideSubnet);
    }
    if (camera.duplicateAddress) {
        marks.push_back(Mark::DuplicateAddress);
    }
    if (camera.sharedMac) {
        marks.push_back(Mark::SharedMac);
    }
    // No address and link-local exclude each other, so at most one of the two is added.
    if (camera.ack.ip == 0) {
        marks.push_back(Mark::NoAddress);
    } else if ((camera.ack.ip & kLinkLocalMask) == kLinkLocalNetwork) {
        marks.push_back(Mark::LinkLocal);
    }
    return marks;
}

const char* MarkName(Mark mark) {
    switch (mark) {
        case Mark::OffSubnet: return "off-subnet";
        case Mark::HostOutsideMask: return "host outside mask";
        case Mark::NoMask: return "no mask";
        case Mark::MaskNotContiguous: return "mask not contiguous";
        case Mark::NetworkAddress: return "network address";
        case Mark::BroadcastAddress: return "broadcast address";
        case Mark::GatewayOutsideSubnet: return "gateway outside subnet";
        case Mark::DuplicateAddress: return "duplicate IP";
        case Mark::SharedMac: return "shared MAC";
        case Mark::NoAddress: return "no address";
        case Mark::LinkLocal: return "link-local";
    }
    // Reached only by a value outside the enum. A new mark needs a case here and in MarkAdvice, or
    // it shows as an empty text.
    return "";
}

const char* MarkAdvice(Mark mark) {
    switch (mark) {
        case Mark::OffSubnet:
            return "Off-subnet: its address lies in no subnet of the interface it answered on, so "
                   "only a broadcast reaches it. Give it an address in that subnet, or adopt it.";
        case Mark::HostOutsideMask:
            return "Host outside mask: its own mask leaves out this computer's address, so its "
                   "answers go to its gateway or nowhere. Give it a mask that takes this "
                   "computer's address in.";
        case Mark::NoMask:
            return "No mask: its mask is 0.0.0.0, so it takes every address for a neighbour on its "
                   "link. Give it the mask of the subnet it is on, or adopt it.";
        case Mark::MaskNotContiguous:
            return "Mask not contiguous: its mask is not ones followed by zeros, as no subnet's "
                   "is. Give it the mask of the subnet it is on, or adopt it.";
        case Mark::NetworkAddress:
            return "Network address: it holds the address that names its subnet, not one "
                   "device. Give it another address in that subnet, or adopt it.";
        case Mark::BroadcastAddress:
            return "Broadcast address: it holds the address that reaches every device of its "
                   "subnet. Give it another address in that subnet, or adopt it.";
        case Mark::GatewayOutsideSubnet:
            return "Gateway outside subnet: its own subnet does not hold its gateway, so nothing "
                   "beyond that subnet reaches it. Give it a gateway in its subnet, or none.";
        case Mark::DuplicateAddress:
            return "Duplicate IP: another camera answered with the same address, and a command "
                   "to it may reach either. Give one of them another address.";
        case Mark::SharedMac:
            return "Shared MAC: another device answered with the same MAC, and a command by MAC "
                   "reaches both. Only one of them may keep it; find the other device.";
        case Mark::NoAddress:
            return "No address: it answered from 0.0.0.0, where no command reaches it. Give it "
                   "an address.";
        case Mark::LinkLocal:
            return "Link-local address: it found neither a DHCP server nor an address of its "
                   "own. Store a persistent address in it, or let it reach a DHCP server.";
    }
    return "";
}

CameraRow RowOf(const ListedCamera& listed) {
    const operations::ScannedCamera& camera = listed.camera;
    const gvcp::DiscoveryAck& ack = camera.ack;
    CameraRow row;
    row.cells[kInterfacesColumn] = InterfaceNames(camera.seenOn);
    row.cells[kMacColumn] = gvcp::FormatMacAddress(ack.mac, ":");
    row.cells[kIpColumn] = platform::FormatDottedIpv4(ack.ip);
    row.cells[kMaskColumn] = platform::FormatDottedIpv4(ack.mask);
    row.cells[kGatewayColumn] = platform::FormatDottedIpv4(ack.gateway);
    row.cells[kIpConfigurationColumn] = IpConfigurationText(ack.ipConfigCurrent);
    row.cells[kManufacturerColumn] = Shown(ack.manufacturer);
    row.cells[kModelColumn] = Shown(ack.model);
    row.cells[kSerialColumn] = Shown(ack.serialNumber);
    row.cells[kNameColumn] = Shown(ack.userDefinedName);

    // A reference into the row: what is appended below lands straight in the marks cell.
    std::string& marks = row.cells[kMarksColumn];
    // Presence goes first, so a new camera that is off-subnet reads "new, off-subnet", with the
    // tooltip lines in the same order.
    switch (listed.presence) {
        case Presence::Listed: break;
        case Presence::Appeared:
            AddLine(row.tooltip, "New: not seen by the refresh before.");
            marks = "new";
            break;
        case Presence::Vanished:
            AddLine(row.tooltip, "Vanished: the last refresh did not see it; it stays listed "
                                 "until the next refresh.");
            marks = "vanished";
            break;
    }
    for (const Mark mark : MarksOf(camera)) {
        marks += marks.empty() ? "" : ", ";
        marks += MarkName(mark);
        AddLine(row.tooltip, MarkAdvice(mark));
    }
    // Derived from the finished text, so "new" or "vanished" alone marks the row even when nothing
    // is wrong with the camera.
    row.marked = !marks.empty();
    return row;
}

// Each cell is searched on its own, so a filter cannot match across two columns. "LINK" finds
// "link-local", and a MAC has to be typed with its colons, as the cell shows it.
bool RowMatches(const CameraRow& row, std::string_view filter) {
    if (filter.empty()) {
        return true;
    }
    const auto sameLetter = [](char left, char right) { return Lower(left) == Lower(right); };
    return std::any_of(row.cells.begin(), row.cells.end(), [&](const std::string& cell) {
        return std::search(cell.begin(), cell.end(), filter.begin(), filter.end(), sameLetter) !=
               cell.end();
    });
}

}  // namespace ui
