/*
 * Reads counters, routes, neighbours and single numbers out of text that the caller has already
 * loaded. The table readers share one path: the text is cut into lines, a line into words, and a
 * word becomes a number only if all of it reads. Lines and words are views into the caller's text,
 * which must outlive them; the results own their data. Choosing a route is a separate step over
 * the parsed table.
 */
#include "platform/net/proc_net_text.h"

#include <bit>
#include <charconv>
#include <algorithm>

namespace platform {
namespace {

constexpr std::uint32_t kRouteUp = 0x0001;
constexpr std::uint32_t kNeighbourComplete = 0x02;  // ATF_COM

// Runs of blanks count as one separator, so padded columns give no empty words and a blank line
// gives none at all.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it; the search then gives npos, which the minimum turns
        // into the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        // Steps over the newline too, capped for a last line without one. A final newline adds no
        // empty line, but a blank line in the middle is kept as one.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// The whole word must be the number: "12x" and an empty word give none. A "0x" prefix does not
// read either, even in base 16.
template <typename Number>
std::optional<Number> Parse(std::string_view word, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// The table prints each address as the bytes on the wire read as one native word.
Ipv4Value FromTableOrder(std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::big) {
        return word;
    }
    return ((word & 0xFFu) << 24) | ((word & 0xFF00u) << 8) | ((word >> 8) & 0xFF00u) | (word >> 24);
}

}  // namespace

std::optional<std::uint64_t> NetstatCounter(std::string_view text, std::string_view group,
                                            std::string_view name) {
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
        const auto names = Words(lines[index]);
        const auto values = Words(lines[index + 1]);
        // The empty test comes first because the later ones read names[0]. Equal word counts make
        // each column safe to look up in both lines.
        if (names.empty() || values.size() != names.size() || names[0] != values[0] ||
            names[0].substr(0, names[0].size() - 1) != group || names[0].back() != ':') {
            continue;
        }
        for (std::size_t column = 1; column < names.size(); ++column) {
            if (names[column] == name) {
                // A value that is not an unsigned number, such as "-1", gives none, just like a
                // missing counter.
                return Parse<std::uint64_t>(values[column]);
            }
        }
        ++index;  // the values line is no header
    }
    return std::nullopt;
}

std::vector<RouteEntry> RouteTable(std::string_view text) {
    std::vector<RouteEntry> table;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t index = 1; index < lines.size(); ++index) {  // the first line names columns
        const auto words = Words(lines[index]);
        if (words.size() < 8) {
            continue;
        }
        // The columns used are 0 interface, 1 destination, 2 gateway, 3 flags, 6 metric and 7
        // mask. All the numbers are hexadecimal except the metric.
        const auto destination = Parse<std::uint32_t>(words[1], 16);
        const auto flags = Parse<std::uint32_t>(words[3], 16);
        const auto metric = Parse<std::uint32_t>(words[6]);
        const auto gateway = Parse<std::uint32_t>(words[2], 16);
        const auto mask = Parse<std::uint32_t>(words[7], 16);
        if (!destination || !gateway || !flags || !metric || !mask || (*flags & kRouteUp) == 0) {
            continue;
        }
        table.push_back(RouteEntry{std::string(words[0]), FromTableOrder(*destination),
                                   FromTableOrder(*mask), *metric, FromTableOrder(*gateway)});
    }
    return table;
}

std::vector<Ipv4Value> CompleteNeighbours(std::string_view text) {
    std::vector<Ipv4Value> addresses;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t index = 1; index < lines.size(); ++index) {  // the first line names columns
        const auto words = Words(lines[index]);
        if (words.size() < 6 || words[2].substr(0, 2) != "0x") {
            continue;
        }
        const auto address = ParseDottedIpv4(words[0]);
        // The prefix was checked above and is cut off here because the parser takes bare digits
        // only.
        const auto flags = Parse<std::uint32_t>(words[2].substr(2), 16);
        if (address && flags && (*flags & kNeighbourComplete) != 0) {
            addresses.push_back(*address);
        }
    }
    return addresses;
}

std::optional<RouteEntry> PickRoute(const std::vector<RouteEntry>& table, Ipv4Value address) {
    std::optional<RouteEntry> best;
    for (const RouteEntry& entry : table) {
        // A default route has mask 0, so both sides become 0 and it matches any address.
        if ((address & entry.mask) != (entry.destination & entry.mask)) {
            continue;
        }
        if (!best || entry.mask > best->mask ||
            (entry.mask == best->mask && entry.metric < best->metric)) {
            best = entry;
        }
    }
    return best;
}

// Only the end is trimmed; empty text or a leading blank gives none.
std::optional<std::int64_t> FileNumber(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return Parse<std::int64_t>(text);
}

}  // namespace platform
