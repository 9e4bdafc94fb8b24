// Any value a person types where a MAC, an address, a mask, a gateway, a target, a wait or a
// name belongs: the checks never crash; a refusal is one line of printable UTF-8; an accepted
// value formats back to text that is accepted as the same value.
// Input: one byte choosing the check, then up to four values separated by NUL bytes.
#include "cli/validation.h"
#include "cli/value_text.h"
#include "tests/fuzz/property.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using fuzz::Require;

// Printable UTF-8: no control character, and every multi-byte sequence well formed.
bool IsOnePrintableLine(std::string_view text) {
    // Steps from one character to the next, not byte by byte. An empty text passes, so callers
    // test for that themselves.
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
        // The leading bits give the sequence length: 0xC3 begins with 110 and stands for two
        // bytes. A stray continuation byte such as 0x80 matches no pattern and gets 0.
        const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3
                                                 : (byte >> 3) == 0x1E ? 4 : 0;
        // Also catches a character cut off at the end, so the loop below never reads past the
        // text.
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        for (std::size_t next = 1; next < length; ++next) {
            // Each following byte must begin with the bits 10.
            if ((static_cast<unsigned char>(text[at + next]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // The C1 controls, U+0080 to U+009F.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            return false;
        }
        at += length;
    }
    return true;
}

// The value of a check kept by the caller; a refusal must be one printable line.
template <typename T>
const T* Accepted(const cli::Checked<T>&& checked) = delete;
// The pointer returned points into the caller's result. The deleted overload above refuses
// temporaries, which would leave it dangling; this is why the checks below keep each result in a
// named variable before calling Accepted.
template <typename T>
const T* Accepted(const cli::Checked<T>& checked) {
    if (const std::string* refusal = cli::RefusalOf(checked)) {
        Require(!refusal->empty() && IsOnePrintableLine(*refusal), "a refusal is one printable line");
        return nullptr;
    }
    return &std::get<T>(checked);
}

// For checks that return only a refusal and no value; having none is fine.
void Refusal(const std::optional<std::string>& refusal) {
    Require(!refusal || (!refusal->empty() && IsOnePrintableLine(*refusal)), "a refusal is one printable line");
}

// Gives one to four values, and an empty text gives one empty value. "a", NUL, NUL, "b" becomes
// "a", "" and "b". Anything after a fourth NUL is dropped. The views point into the text and must
// not outlive it.
std::vector<std::string_view> Values(std::string_view text) {
    std::vector<std::string_view> values;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\0', start);
        values.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos || values.size() == 4) {
            return values;
        }
        start = end + 1;
    }
}

// A missing value reads as an empty one, so short inputs still reach the checks.
std::string_view At(const std::vector<std::string_view>& values, std::size_t at) {
    return at < values.size() ? values[at] : std::string_view();
}

bool SameAssignment(const operations::Assignment& a, const operations::Assignment& b) {
    return a.mac == b.mac && a.ip == b.ip && a.mask == b.mask && a.gateway == b.gateway;
}

// Formats an accepted MAC and checks that text again, which ties the parser and the formatter to
// each other. The checks for assignments, targets and waits work the same way.
void CheckMac(std::string_view text) {
    const auto checked = cli::CheckMac(text);
    if (const auto* mac = Accepted(checked)) {
        Require(!mac->IsGroup(), "an accepted MAC names one device");
        const auto reread = cli::CheckMac(cli::MacText(*mac));
        const auto* again = Accepted(reread);
        Require(again != nullptr && *again == *mac, "an accepted MAC formats back to itself");
    }
}

void CheckAssignment(const std::vector<std::string_view>& values) {
    // A gateway left out differs from one left empty: three values pass nullopt, while a fourth
    // value passes its text even when that is empty.
    const std::optional<std::string_view> gateway =
        values.size() > 3 ? std::optional<std::string_view>(values[3]) : std::nullopt;
    const auto checked = cli::CheckAssignment(At(values, 0), At(values, 1), At(values, 2), gateway);
    if (const auto* assignment = Accepted(checked)) {
        // The second check is always given a gateway, so an assignment accepted without one must
        // hold a gateway that is accepted when written out.
        const auto reread = cli::CheckAssignment(cli::MacText(assignment->mac), cli::Dotted(assignment->ip),
                                                 cli::Dotted(assignment->mask), cli::Dotted(assignment->gateway));
        const auto* again = Accepted(reread);
        Require(again != nullptr && SameAssignment(*again, *assignment),
                "an accepted assignment formats back to itself");
    }
}

void CheckTarget(std::string_view text) {
    const auto checked = cli::CheckTarget(text);
    if (const auto* target = Accepted(checked)) {
        // A target is either a MAC or an address, and each has its own formatter. Comparing the
        // variants also shows that the text was read back as the same kind.
        const std::string formatted = std::holds_alternative<gvcp::MacAddress>(*target)
                                          ? cli::MacText(std::get<gvcp::MacAddress>(*target))
                                          : cli::Dotted(std::get<platform::Ipv4Value>(*target));
        const auto reread = cli::CheckTarget(formatted);
        const auto* again = Accepted(reread);
        Require(again != nullptr && *again == *target, "an accepted target formats back to itself");
    }
}

void CheckUnicastTarget(std::string_view text) {
    const auto checked = cli::CheckUnicastTarget(text);
    if (const auto* address = Accepted(checked)) {
        const auto reread = cli::CheckUnicastTarget(cli::Dotted(*address));
        const auto* again = Accepted(reread);
        Require(again != nullptr && *again == *address, "an accepted unicast target formats back to itself");
    }
}

void CheckWait(std::string_view text) {
    const auto checked = cli::CheckWait(text);
    if (const auto* wait = Accepted(checked)) {
        // Zero must be refused, while the longest wait itself is still allowed.
        Require(wait->count() >= 1 && *wait <= cli::kLongestWait, "an accepted wait is from 1 ms to the longest");
        // Written back as bare digits, with no unit.
        const auto reread = cli::CheckWait(std::to_string(wait->count()));
        const auto* again = Accepted(reread);
        Require(again != nullptr && *again == *wait, "an accepted wait formats back to itself");
    }
}

// A name is not converted, so there is nothing to format back; the limits are tested on the typed
// text itself.
void CheckName(std::string_view text) {
    const auto refusal = cli::UserDefinedNameRefusal(text);
    Refusal(refusal);
    if (!refusal) {
        Require(text.size() <= 16, "an accepted name fits the camera's 16 bytes");
        for (const char character : text) {
            // The range from space to tilde also shuts out bytes above 0x7F, whether char is
            // signed or not.
            Require(character >= ' ' && character <= '~', "an accepted name is printable ASCII");
        }
    }
}

// A host with a broadcast NIC, one that is down, and loopback.
const std::vector<platform::Ipv4Interface> kHost{
    {"lo", 1, 0x7F000001, 0xFF000000, true, true, false, true},
    {"eth0", 2, 0xC0000201, 0xFFFFFF00, true, false, true, true},
    {"eth1", 3, 0xC6336401, 0xFFFFFF00, false, false, false, false}};

void CheckInterface(std::string_view name) {
    const auto checked = cli::CheckInterface(name, kHost);
    if (const auto* found = Accepted(checked)) {
        // A lookup must not settle for a similar name, nor accept an interface without broadcast.
        Require(found->name == name && found->broadcast, "an accepted interface is the one named, and broadcasts");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no check to choose, and size - 1 below would wrap around.
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string_view> values = Values(text);
    // The remainder maps each byte value to a check, so 0x0A picks 2, the target check. The corpus
    // seeds use these numbers, so renumbering the cases would send them to other checks.
    switch (data[0] % 8) {
        case 0: CheckMac(text); break;
        case 1: CheckAssignment(values); break;
        case 2: CheckTarget(text); break;
        case 3: CheckUnicastTarget(text); break;
        case 4: CheckWait(text); break;
        case 5: CheckName(text); break;
        case 6: CheckInterface(text); break;
        default: {
            // Missing values are passed as empty text. If the addressing is accepted, its address
            // is then held against the made-up host, where both outcomes are fine and only the
            // wording of a refusal is tested.
            const auto addressing = cli::CheckAddressing(At(values, 0), At(values, 1), At(values, 2));
            if (const auto* accepted = Accepted(addressing)) {
                Refusal(cli::HostAddressRefusal(accepted->ip, accepted->mask, kHost));
            }
            break;
        }
    }
    return 0;
}
