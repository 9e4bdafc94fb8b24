/*
 * Judges the settings read from the Windows firewall by whether UDP from cameras can reach this
 * program, and writes the result as findings. CheckFirewall runs ProfileFinding for each profile
 * read, and that asks Covering twice, once for allow rules and once for block rules. Covering
 * narrows the rules with Applies and reads their port lists with PortsCover. Nothing is kept
 * between calls, and the verdict depends on the order in which ProfileFinding makes its tests.
 */
#include "operations/firewall_checks.h"

#include "gvcp/wire.h"

#include <algorithm>
#include <charconv>

namespace operations {
namespace {

using platform::FirewallProfileState;
using platform::FirewallRule;

// An empty list means the rule sets no restriction, so it counts the same as "*". This serves port
// lists and address lists alike.
bool IsAny(std::string_view list) { return list.empty() || list == "*"; }

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The whole text has to be a decimal number up to 65535. "RPC", "80a", an empty text and "70000"
// all give nullopt.
std::optional<std::uint32_t> PortNumber(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF) {
        return std::nullopt;
    }
    return value;
}

// Windows compares program paths without regard to case.
bool SamePath(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// Whether a rule bears on UDP that reaches this program in this profile, on whatever local port
// the program's socket has.
bool Applies(const FirewallRule& rule, const platform::FirewallReading& reading,
             platform::FirewallProfile profile) {
    // A rule that names no application holds for every program. While the program's own path is
    // unknown, rules that name an application are passed over.
    const bool program =
        rule.application.empty() ||
        (!reading.program.empty() && SamePath(rule.application, reading.program));
    return rule.enabled && program && rule.service.empty() &&
           (rule.protocol == platform::kFirewallUdp ||
            rule.protocol == platform::kFirewallAnyProtocol) &&
           (rule.profiles & static_cast<std::uint32_t>(profile)) != 0 && IsAny(rule.localPorts);
}

// Points into the reading's rules and owns nothing, so it must not outlive the reading. Since a
// rule for any port also takes in 3956, `answers` is set whenever `stream` is, though perhaps to
// an earlier rule.
struct Coverage {
    const FirewallRule* answers = nullptr;  // a rule that takes in UDP from port 3956
    const FirewallRule* stream = nullptr;   // a rule that takes in UDP from any port
};

// Block rules count only when they block every sender: one that blocks a few addresses says
// nothing about the cameras. Allow rules count whatever senders they name, since rules for
// "LocalSubnet" are the usual way to let cameras in.
Coverage Covering(const platform::FirewallReading& reading, platform::FirewallProfile profile,
                  bool allow) {
    Coverage coverage;
    for (const FirewallRule& rule : reading.rules) {
        if (rule.allow != allow || !Applies(rule, reading, profile) ||
            (!allow && !IsAny(rule.remoteAddresses))) {
            continue;
        }
        // The first matching rule wins for each field. With a rule for "3956" followed by one for
        // "*", `answers` keeps the first and `stream` gets the second.
        if (coverage.stream == nullptr && PortsCover(rule.remotePorts, std::nullopt)) {
            coverage.stream = &rule;
        }
        if (coverage.answers == nullptr && PortsCover(rule.remotePorts, gvcp::kGvcpPort)) {
            coverage.answers = &rule;
        }
    }
    return coverage;
}

// The order of the tests is the order of precedence: a matching block rule beats any allow rule,
// and blocking everything beats them too, so allow rules decide only when neither is in force.
Finding ProfileFinding(const platform::FirewallReading& reading,
                       const FirewallProfileState& state) {
    Finding finding;
    finding.check = Check::Firewall;
    finding.firewall = FirewallDetail{state, {}, {}};
    if (!state.enabled) {
        return finding;
    }
    WindowsFirewallFix fix;
    fix.profile = state.profile;
    fix.program = reading.program;
    const Coverage allowed = Covering(reading, state.profile, true);
    // Worked out before the early returns, because a profile that needs a block lifted may still
    // need an allow rule afterwards. A rule for port 3956 alone leaves this true, as it does not
    // let a stream in.
    fix.allowRule = !state.inboundAllowedByDefault && allowed.stream == nullptr;

    const Coverage blocked = Covering(reading, state.profile, false);
    // Blocking port 3956 is enough for a problem, since discovery answers come from there. A block
    // rule for "5000-5010" sets neither pointer and is passed over.
    if (const FirewallRule* rule = blocked.answers != nullptr ? blocked.answers : blocked.stream) {
        finding.verdict = Verdict::Problem;
        finding.cause = Cause::FirewallRuleBlocks;
        finding.firewall->rule = rule->name;
        fix.blockingRule = rule->name;
        fix.blockAll = state.blockAllInbound;
        finding.fix = fix;
        return finding;
    }
    if (state.blockAllInbound) {
        finding.verdict = Verdict::Problem;
        finding.cause = Cause::FirewallBlocksAll;
        fix.blockAll = true;
        finding.fix = fix;
        return finding;
    }
    if (state.inboundAllowedByDefault) {
        return finding;
    }
    if (allowed.stream != nullptr) {
        finding.firewall->rule = allowed.stream->name;
        return finding;
    }
    // Discovery can work here while a stream is still kept out, hence a warning and not a problem.
    if (allowed.answers != nullptr) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::FirewallAnswersOnly;
        finding.firewall->rule = allowed.answers->name;
    } else {
        // The firewall lets unicast answers to a broadcast in for a moment, unless that is
        // turned off: then no discovery finds anything.
        finding.verdict = state.unicastResponsesBlocked ? Verdict::Problem : Verdict::Warning;
        finding.cause = Cause::FirewallNoAllowRule;
    }
    finding.fix = fix;
    return finding;
}

}  // namespace

// Takes the list entry by entry, with both ends of a range included. For "5000-5010,3956" and port
// 3956 the first entry fails, then the second gives low and high both 3956 and matches.
bool PortsCover(std::string_view list, std::optional<std::uint16_t> port) {
    if (IsAny(Trimmed(list))) {
        return true;
    }
    if (!port) {
        return false;
    }
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view entry = Trimmed(list.substr(0, comma));
        // After the last entry the list becomes empty, which ends the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const auto dash = entry.find('-');
        const auto low = PortNumber(entry.substr(0, dash));
        const auto high =
            dash == std::string_view::npos ? low : PortNumber(entry.substr(dash + 1));
        // An entry with an end that is not a number, such as a named port, is skipped and the rest
        // of the list still counts.
        if (low && high && *low <= *port && *port <= *high) {
            return true;
        }
    }
    return false;
}

std::vector<Finding> CheckFirewall(const platform::FirewallReading& reading) {
    std::vector<Finding> findings;
    if (!reading.status || reading.profiles.empty()) {
        Finding skipped;
        skipped.check = Check::Firewall;
        skipped.verdict = Verdict::Skipped;
        // A reading that succeeded but holds no profile is skipped without a cause. Only a failed
        // reading is called unreadable.
        skipped.cause = reading.status ? Cause::None : Cause::FirewallUnreadable;
        skipped.firewall = FirewallDetail{{}, {}, reading.status};
        findings.push_back(std::move(skipped));
        return findings;
    }
    for (const FirewallProfileState& state : reading.profiles) {
        findings.push_back(ProfileFinding(reading, state));
    }
    return findings;
}

}  // namespace operations
