/*
 * Turns refusals and batch faults, which arrive as codes with their details, into English
 * sentences. The functions nest: a batch line's words take in a value's words, which take in the
 * field's name, the quoted value and the reason. Text that came from outside passes through
 * quoting first where it is shown as given. Nothing here checks a value; the details that go with
 * a fault must already be filled in by whoever reports it.
 */
#include "ui/value_words.h"

#include "gvcp/addresses.h"
#include "hostnet/subnet.h"
#include "platform/net/ipv4.h"

namespace ui {
namespace {

// The default limits, whose numbers the messages quote. A reader run with other limits would be
// described wrongly.
constexpr operations::CsvLimits kCsvLimits;

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

std::string SubnetWords(const operations::Subnet& subnet) {
    const auto prefix = hostnet::PrefixLength(subnet.mask);
    return Dotted(hostnet::NetworkAddress(subnet.address, subnet.mask)) + "/" +
           std::to_string(prefix.value_or(0));
}

// A value from a file, in quotes, with anything but printable ASCII shown as '?' so that it
// cannot break the message's lines.
std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    for (const char character : text) {
        quoted += character >= ' ' && character <= '~' ? character : '?';
    }
    return quoted + '"';
}

std::string CsvWords(operations::CsvFault fault) {
    switch (fault) {
        case operations::CsvFault::UnclosedQuote: return "a quoted field is not closed.";
        case operations::CsvFault::QuoteInsideField:
            return "a quote inside a field that does not start with one.";
        case operations::CsvFault::TextAfterClosingQuote: return "text after a closing quote.";
        case operations::CsvFault::Utf16: return "the file is UTF-16 text; save it as UTF-8.";
        case operations::CsvFault::LineTooLong:
            return "the line is longer than " + std::to_string(kCsvLimits.longestLine) +
                   " bytes, the most a line of a CSV file may hold.";
        case operations::CsvFault::TooManyLines:
            return "the file has more than " + std::to_string(kCsvLimits.mostLines) +
                   " lines, the most a CSV file may hold.";
        case operations::CsvFault::FileTooLarge:
            // Shifting by 20 divides by 1048576 and drops the remainder: 16777216 bytes read as 16
            // MiB.
            return "the file is larger than " + std::to_string(kCsvLimits.largestFile >> 20) +
                   " MiB, the most a CSV file may hold.";
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new fault is given no words.
    return "the line cannot be read.";
}

// A row may leave off trailing columns down to the shortest width. With the columns mac, ip, mask
// and gateway, a shortest of 3 and 2 found, it gives "3 or 4 fields (mac, ip, mask, gateway)
// expected, 2 found." When both widths agree, one number is named.
std::string ExpectedFields(const operations::BatchLineError& error) {
    const std::size_t width = error.columns.size();
    std::string names;
    for (std::size_t position = 0; position < width; ++position) {
        names += (position == 0 ? "" : ", ") + error.columns[position];
    }
    const std::string count = error.shortest == width
                                  ? std::to_string(width)
                                  : std::to_string(error.shortest) + " or " + std::to_string(width);
    return count + " fields (" + names + ") expected, " + std::to_string(error.found) + " found.";
}

}  // namespace

// The fault decides which other members are read: prefix, subnet, interfaceName, hostAddress or
// given. A new fault that needs a detail must have it set where the refusal is made, or the
// sentence shows a blank or default value.
std::string RefusalWords(const operations::ValueRefusal& refusal) {
    using Fault = operations::ValueFault;
    switch (refusal.fault) {
        case Fault::NotMac: return "Not a MAC address: twelve hexadecimal digits.";
        case Fault::GroupMac: return "A multicast MAC, which names no camera.";
        case Fault::NotDotted: return "Not an IPv4 address.";
        case Fault::MaskNotContiguous: return "Not a subnet mask: ones, then zeros.";
        case Fault::MaskLeavesNoSubnet: {
            // Appended piece by piece: GCC 12's optimiser sees a false overlap in "/" + a
            // short temporary.
            std::string words = "/";
            words += std::to_string(refusal.prefix);
            words += " leaves no subnet to share with this computer: use /1 to /30.";
            return words;
        }
        case Fault::Unspecified: return "0.0.0.0 is no address a camera can take.";
        case Fault::LimitedBroadcast: return "The broadcast address 255.255.255.255.";
        case Fault::Multicast: return "A multicast address.";
        case Fault::Loopback: return "A loopback address.";
        case Fault::NetworkAddress: return "The network address of " + SubnetWords(refusal.subnet) + ".";
        case Fault::BroadcastAddress: return "The broadcast address of " + SubnetWords(refusal.subnet) + ".";
        case Fault::OutsideSubnet: return "Outside the subnet " + SubnetWords(refusal.subnet) + ".";
        case Fault::HostsOwnAddress: return "This computer's own address (" + refusal.interfaceName + ").";
        case Fault::HostSubnetBroadcast:
            return "The broadcast address of " + SubnetWords(refusal.subnet) + " (" +
                   refusal.interfaceName + ").";
        case Fault::MaskLeavesHostOut:
            return "Puts the camera in " + SubnetWords(refusal.subnet) +
                   ", which leaves out this computer's " + Dotted(refusal.hostAddress) + " (" +
                   refusal.interfaceName + "): the camera could not answer it.";
        case Fault::NameTooLong:
            return std::to_string(refusal.given.size()) + " characters: a camera keeps at most 16.";
        case Fault::NameNotPrintable: return "Only letters, digits, spaces and ASCII punctuation.";
    }
    return "Not a value this field takes.";
}

std::string FieldWords(operations::ValueField field) {
    switch (field) {
        case operations::ValueField::Mac: return "MAC";
        case operations::ValueField::Ip: return "IP address";
        case operations::ValueField::Mask: return "Mask";
        case operations::ValueField::Gateway: return "Gateway";
        case operations::ValueField::Name: return "Name";
    }
    return "Value";
}

// For places where no label stands beside the message. The given text goes through Quoted, so
// control characters in it cannot split the line.
std::string ValueWords(const operations::ValueRefusal& refusal) {
    return FieldWords(refusal.field) + " " + Quoted(refusal.given) + ": " + RefusalWords(refusal);
}

// As with a refusal, the fault selects the member that is read: csv for a fault of the file
// format, value for a bad value, column for the header faults that concern one.
std::string BatchLineWords(const operations::BatchLineError& error) {
    using Fault = operations::BatchFault;
    std::string words;
    switch (error.fault) {
        case Fault::Csv: words = CsvWords(error.csv); break;
        case Fault::HeaderIsACamera:
            words = "the first line must name the columns (mac,ip,mask,gateway).";
            break;
        // The name is the file's own text, hence the quoting.
        case Fault::UnknownColumn:
            words = "unknown column " + Quoted(error.column) +
                    " (the columns are mac, ip, mask and gateway).";
            break;
        case Fault::ColumnTwice: words = "the column " + error.column + " is named twice."; break;
        case Fault::NoColumn: words = "the header has no column " + error.column + "."; break;
        case Fault::FieldCount: words = ExpectedFields(error); break;
        case Fault::BadValue: words = ValueWords(error.value); break;
        // Names the earlier line as well, so that the operator can find both entries of the pair.
        case Fault::MacTwice:
            words = "MAC " + gvcp::FormatMacAddress(error.mac, ":") + " is already on line " +
                    std::to_string(error.earlierLine) + ".";
            break;
        case Fault::IpTwice:
            words = "IP address " + Dotted(error.ip) + " is already on line " +
                    std::to_string(error.earlierLine) + ".";
            break;
        case Fault::Empty: words = "the file is empty."; break;
        case Fault::NoCamera: words = "no camera after the header line."; break;
    }
    return (error.line == 0 ? std::string("File: ") : "Line " + std::to_string(error.line) + ": ") + words;
}

}  // namespace ui
