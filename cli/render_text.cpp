/*
 * Renders tables, cameras, addresses, outcomes and failures as text for people. Table collects its
 * cells in one string and aligns them only when Text() or Write() runs, so all rows have to be
 * added before either is called. The remaining functions build on each other: UnfinishedText()
 * starts from SettingOutcomeText(), which uses CommandOutcomeText(), which uses StatusText(). They
 * return strings and leave the writing to the caller, and render_json.cpp reuses some of them for
 * its messages.
 */
#include "cli/render_text.h"

#include "cli/interface_states.h"
#include "cli/operation_words.h"
#include "cli/register_names.h"
#include "cli/value_text.h"
#include "operations/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>

namespace cli {

namespace {

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are 10.
// "é" is the bytes C3 A9: C3 counts, A9 does not, so its width is 1. Padding by size() would push
// the columns after such a cell out of line.
std::size_t Width(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

}  // namespace

void Table::Add(const std::vector<std::string>& row) {
    // The first row fixes the number of columns. Later rows are fitted to it: missing cells become
    // empty ones and surplus cells are dropped, so each row adds exactly `columns_` entries to
    // `ends_`, which the index arithmetic in AppendLine() depends on.
    if (columns_ == 0) {
        columns_ = row.size();
        widths_.assign(columns_, 0);
    }
    for (std::size_t column = 0; column < columns_; ++column) {
        const std::string_view cell = column < row.size() ? std::string_view(row[column]) : "";
        cells_ += cell;
        // Cells are stored back to back and known only by where they end. After "ab" and "c" the
        // string is "abc" and the ends are 2 and 3.
        ends_.push_back(cells_.size());
        widths_[column] = std::max(widths_[column], Width(cell));
    }
}

void Table::AppendLine(std::string& text, std::size_t row) const {
    for (std::size_t column = 0; column < columns_; ++column) {
        // Entries lie row by row: with three columns, row 1 column 0 is entry 3. A cell begins
        // where the entry before it ends, also across rows, and entry 0 begins at 0.
        const std::size_t at = row * columns_ + column;
        const std::size_t begin = at == 0 ? 0 : ends_[at - 1];
        const std::string_view cell(cells_.data() + begin, ends_[at] - begin);
        text += cell;
        // Pads to the widest cell plus a gap of two: a cell of width 3 in a column of width 5 gets
        // 4 blanks. The last column gets none, so lines have no padding at their end.
        if (column + 1 < columns_) {
            text.append(widths_[column] - Width(cell) + 2, ' ');
        }
    }
    text += '\n';
}

std::string Table::Text() const {
    std::string text;
    for (std::size_t row = 0; row < Rows(); ++row) {
        AppendLine(text, row);
    }
    return text;
}

void Table::Write(const std::function<void(std::string_view)>& sink) const {
    // Pieces of about this size: few writes, and little held besides the cells.
    constexpr std::size_t kPieceSize = 64 * 1024;
    std::string piece;
    for (std::size_t row = 0; row < Rows(); ++row) {
        AppendLine(piece, row);
        // Checked after a whole line, so a piece never ends in the middle of a row and may run
        // past the limit by part of one. The sink receives a view into `piece`, which is cleared
        // right after, so it must use or copy the text before it returns.
        if (piece.size() >= kPieceSize) {
            sink(piece);
            piece.clear();
        }
    }
    // Hands over the rest, which may be empty: a table without rows still calls the sink once,
    // with no text.
    sink(piece);
}

std::string Shown(const std::string& bytes) {
    // Conversion to UTF-8 comes first, so Printable() works on the converted text and not on the
    // raw bytes. Text that ends up empty shows as "-", which keeps a table cell visibly filled.
    const std::string text = operations::Printable(operations::ToUtf8(bytes));
    return text.empty() ? "-" : text;
}

std::string Shown(const std::optional<std::string>& bytes) {
    return bytes ? Shown(*bytes) : "-";
}

std::string Cameras(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " camera" : " cameras");
}

std::string AssignmentText(const operations::Assignment& assignment) {
    return Dotted(assignment.ip) + " mask " + Dotted(assignment.mask) + " gateway " +
           Dotted(assignment.gateway);
}

std::string IpConfigText(gvcp::IpConfig config) {
    std::string text;
    // Puts a comma only before the second and later names: persistent and link-local set without
    // DHCP give "persistent, link-local".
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

std::string StatusText(gvcp::Status status) {
    // "0x", four digits and the terminator take seven bytes; snprintf would cut a longer value
    // short instead of writing past the end.
    char value[8];
    std::snprintf(value, sizeof value, "0x%04X", static_cast<unsigned>(status));
    const auto name = gvcp::StatusName(status);
    return name ? std::string(value) + " " + std::string(*name) : std::string(value);
}

std::string CameraText(const operations::CameraAt& camera) {
    return camera.mac ? MacText(*camera.mac) + " at " + Dotted(camera.ip) : Dotted(camera.ip);
}

std::string CommandOutcomeText(const gvcp::CommandOutcome& outcome) {
    using Kind = gvcp::CommandOutcome::Kind;
    switch (outcome.kind) {
        case Kind::Done: return "done";
        case Kind::Refused: return "refused with " + StatusText(outcome.status);
        case Kind::NoAnswer: return "no answer";
        case Kind::SendFailed: return "not sent: " + outcome.system.Text();
        case Kind::ResendFailed:
            // Kept apart from SendFailed because the first copy did leave, so the camera may have
            // acted on it.
            return "sent, no acknowledge, and its resend was refused: " + outcome.system.Text();
        case Kind::MalformedAnswer: return "a malformed acknowledge";
        case Kind::NotFramed: return "not framed";
        case Kind::Stopped: return "not sent: stopped on request";
    }
    return {};
}

std::string SettingOutcomeText(const gvcp::SettingOutcome& outcome) {
    using Kind = gvcp::SettingOutcome::Kind;
    // Built for every kind but used only by Failed and NotKept, the two that concern one
    // particular register.
    const std::string onRegister =
        RegisterName(outcome.step) + " (" + RegisterHex(outcome.step) + ")";
    switch (outcome.kind) {
        case Kind::Done: return "done";
        case Kind::Unreachable: return "the camera did not answer; nothing was changed";
        case Kind::Unsupported:
            return "the camera does not support it (its capability register reads " +
                   RegisterHex(outcome.capability) + "); nothing was changed";
        case Kind::HeldByAnother:
            return "another application controls the camera; nothing was changed";
        case Kind::OtherCamera:
            return "once control was taken, the MAC registers read " + MacText(outcome.found) +
                   ": another device answers at this address; nothing was written";
        case Kind::Failed: return "the command on the " + onRegister + " failed: " +
                                  CommandOutcomeText(outcome.command);
        case Kind::NotKept:
            return "the camera acknowledged every write but reads back another " + onRegister;
        case Kind::Interrupted: return "interrupted before the next write";
        case Kind::ControlLost:
            return "control of the camera was lost (its heartbeat went unanswered) before the "
                   "next write";
    }
    return {};
}

// Tells what an incomplete change left behind. The pieces are sorted by what their registers now
// hold, a headline is chosen from the groups that are not empty, then come the reason and one
// phrase for each group. `piece` maps a register address to the name the caller wants shown and
// says whether that name is plural.
std::string UnfinishedText(const gvcp::SettingOutcome& outcome,
                           const std::function<PieceName(gvcp::RegisterAddress)>& piece) {
    const std::string why = SettingOutcomeText(outcome);
    std::vector<PieceName> written, before, unknown, other;
    for (const gvcp::PieceLeft& left : outcome.left) {
        switch (left.held) {
            case gvcp::Held::Written: written.push_back(piece(left.address)); break;
            case gvcp::Held::Before: before.push_back(piece(left.address)); break;
            case gvcp::Held::Unknown: unknown.push_back(piece(left.address)); break;
            case gvcp::Held::Other: other.push_back(piece(left.address)); break;
        }
    }
    // Nothing new, unknown or foreign remains, so the change counts as not stored. Pieces still
    // listed are then all back at their old value, which is worth saying; with an empty list
    // nothing had been written, and that phrase is left out.
    if (written.empty() && unknown.empty() && other.empty()) {
        return "not stored: " + why +
               (outcome.left.empty() ? ""
                                     : std::string("; what it had written is put back") +
                                           (outcome.readBack ? ", read back" : ""));
    }
    const auto joined = [](const std::vector<PieceName>& names) {
        std::string text;
        for (std::size_t index = 0; index < names.size(); ++index) {
            // Joins names as in a sentence: two give "A and B", three give "A, B and C". The last
            // name is recognised by index + 1 being the count.
            text += (index == 0 ? "" : index + 1 == names.size() ? " and " : ", ") +
                    names[index].text;
        }
        return text;
    };
    const auto plural = [](const std::vector<PieceName>& names) {
        // front() needs a list with at least one name; both uses below test for that first. A
        // single name can still be plural by its own wording.
        return names.size() > 1 || names.front().plural;
    };
    std::vector<std::string> parts;
    if (!written.empty()) {
        parts.push_back(joined(written) + (plural(written) ? " are" : " is") + " in the camera");
    }
    if (!unknown.empty()) {
        parts.push_back(joined(unknown) + ": state unknown (no acknowledge)");
    }
    if (!other.empty()) {
        parts.push_back(joined(other) + ": neither the old value nor the new");
    }
    // Placed last so that it can lean on the phrase for the written pieces: mask written and
    // gateway not reads "mask is in the camera, gateway is not".
    if (!before.empty()) {
        parts.push_back(joined(before) + (plural(before) ? " are not" : " is not"));
    }
    // The headline follows the strongest finding: any new value in the camera makes it "partly
    // stored", otherwise any unknown piece makes it "state unknown". The last choice is reached
    // only with pieces that hold some other value, since the early return took the remaining
    // cases.
    std::string text = (!written.empty()   ? "partly stored: "
                        : !unknown.empty() ? "state unknown: "
                                           : "not stored: ") +
                       why + "; ";
    for (std::size_t index = 0; index < parts.size(); ++index) {
        text += (index == 0 ? "" : ", ") + parts[index];
    }
    if (outcome.readBack) {
        text += ", read back";
    }
    if (outcome.abandoned) {
        text += "; left so on a second Ctrl+C";
    }
    return text;
}

std::string LinkFailureText(const hostnet::LinkProbeFailure& failure) {
    // The two flags come before the error number because they can be set without one: the Windows
    // OpenArpProbes() sets `unsupported` and leaves `status` untouched.
    if (failure.unsupported) {
        return "this system gives vantrel-cli no packet socket to send one from";
    }
    if (failure.notEthernet) {
        return "the interface has no Ethernet address";
    }
    const int error = failure.status.ErrorNumber();
    // Both numbers mean a lack of permission, so they share the advice about the capability. Other
    // errors show the system's own text, for which that advice would be wrong.
    if (error == EPERM || error == EACCES) {
        return "a packet socket needs CAP_NET_RAW (" + failure.status.Text() +
               "); run as root or with that capability";
    }
    return failure.status.Text();
}

// The basis, meaning how the check reached its result, selects the sentence. Only Privilege and
// AccessDenied give a definite answer; the others say that the check was not made or cannot tell,
// and why, so that an unclear result is not read as a free camera.
std::string InUseText(const operations::InUseCheck& check, const operations::FoundCamera& camera) {
    using Basis = operations::InUseCheck::Basis;
    const std::string address = Dotted(camera.address);
    switch (check.basis) {
        case Basis::Unreachable: return "in use: not checked (the host cannot reach it by unicast)";
        case Basis::Privilege: {
            char value[16];
            // Eight digits show the whole 32-bit register: a value of 2 prints as 0x00000002, ten
            // characters plus the terminator in a buffer of 16.
            std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(check.privilege));
            // The wording follows `state`, not the register value, which is printed only as
            // evidence. The decision stays with the check itself.
            return check.state == operations::InUseCheck::State::InUse
                       ? "in use: another application controls it (its control register reads " +
                             std::string(value) + ")"
                       : "not in use (its control register reads " + std::string(value) + ")";
        }
        case Basis::AccessDenied:
            return "in use: it refuses reads (" + StatusText(gvcp::Status::AccessDenied) +
                   "), so another application holds exclusive control";
        case Basis::NoPathByMac:
            return "in use: cannot tell: another device answers at " + address +
                   " too, and no frame can be sent to its MAC: " + LinkFailureText(check.pathFailure);
        case Basis::AnotherDevice:
            // Relies on `answeredBy` holding a MAC address whenever the basis is AnotherDevice;
            // code that sets this basis has to fill it in.
            return "in use: cannot tell: the device that answers at " + address + " is " +
                   MacText(*check.answeredBy);
        case Basis::ReadFailed:
            return "in use: cannot tell: reading its registers: " + CommandOutcomeText(check.command);
    }
    return "in use: cannot tell";
}

}  // namespace cli
