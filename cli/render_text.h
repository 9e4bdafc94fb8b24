// The words for the values several commands show, and the table their text is laid out in.
#pragma once

#include "gvcp/camera_settings.h"
#include "gvcp/ip_config.h"
#include "gvcp/status.h"
#include "hostnet/link_probe.h"
#include "operations/addressing.h"
#include "operations/adopt_plan.h"
#include "operations/camera_reach.h"
#include "operations/in_use_check.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// Columns padded to their widest cell, counted in characters, not bytes.
class Table {
public:
    explicit Table(std::vector<std::string> header) { rows_.push_back(std::move(header)); }
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    std::string Text() const {
        std::vector<std::size_t> widths(rows_.front().size(), 0);
        for (const auto& row : rows_) {
            for (std::size_t column = 0; column < row.size(); ++column) {
                widths[column] = std::max(widths[column], Width(row[column]));
            }
        }
        std::string text;
        for (const auto& row : rows_) {
            std::string line;
            for (std::size_t column = 0; column < row.size(); ++column) {
                line += row[column];
                if (column + 1 < row.size()) {
                    line.append(widths[column] - Width(row[column]) + 2, ' ');
                }
            }
            text += line + "\n";
        }
        return text;
    }

private:
    static std::size_t Width(std::string_view utf8) {
        return static_cast<std::size_t>(std::count_if(
            utf8.begin(), utf8.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
    }
    std::vector<std::vector<std::string>> rows_;
};

// Bytes a camera sent, as UTF-8 a terminal shows safely; "-" for none.
std::string Shown(const std::string& bytes);
std::string Shown(const std::optional<std::string>& bytes);
// "1 camera", "3 cameras".
std::string Cameras(std::size_t count);
// "192.0.2.10 mask 255.255.255.0 gateway 0.0.0.0".
std::string AssignmentText(const operations::Assignment& assignment);

// "02:00:5E:10:00:01 at 198.51.100.10", or the address alone when the MAC is not known.
std::string CameraText(const operations::CameraAt& camera);
// Why a register command did not succeed: "0x8006 GEV_STATUS_ACCESS_DENIED", "no answer", ...
std::string CommandOutcomeText(const gvcp::CommandOutcome& outcome);
// The outcome of a change as one phrase, "done" aside: "another application controls the
// camera; nothing was changed", ...
std::string SettingOutcomeText(const gvcp::SettingOutcome& outcome);

// An unfinished change, after the thing it was to store: "not stored: WHY", and once something
// was written, what the camera now holds, each piece named by `piece` ("partly stored: WHY;
// persistent IP 192.0.2.114 and mask are in the camera, the configuration bits are not").
struct PieceName {
    std::string text;
    bool plural = false;  // "the configuration bits are"
};
std::string UnfinishedText(const gvcp::SettingOutcome& outcome,
                           const std::function<PieceName(gvcp::RegisterAddress)>& piece);

// "persistent, link-local"; "none" without any bit.
std::string IpConfigText(gvcp::IpConfig config);
// "0x8006 GEV_STATUS_ACCESS_DENIED", or the value alone when the protocol names none.
std::string StatusText(gvcp::Status status);

// Why no frame can be sent on a link: "a packet socket needs CAP_NET_RAW (...); ...".
std::string LinkFailureText(const hostnet::LinkProbeFailure& failure);
// Whether a camera is in use, as adopt found out: "in use: another application controls it
// (its control register reads 0x00000002)", "in use: cannot tell: ...".
std::string InUseText(const operations::InUseCheck& check, const operations::FoundCamera& camera);

}  // namespace cli
