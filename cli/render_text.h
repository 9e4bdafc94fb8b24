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

// Columns padded to their widest cell, counted in characters, not bytes. The cells are kept in
// one buffer, so that a table of thousands of rows costs little more than its text.
class Table {
public:
    explicit Table(const std::vector<std::string>& header) { Add(header); }
    void Add(const std::vector<std::string>& row);

    std::string Text() const;
    // The text in pieces of whole lines, for a table too long to hand over as one string.
    void Write(const std::function<void(std::string_view)>& sink) const;

private:
    std::size_t Rows() const { return columns_ == 0 ? 0 : ends_.size() / columns_; }
    void AppendLine(std::string& text, std::size_t row) const;

    std::size_t columns_ = 0;
    std::string cells_;
    std::vector<std::size_t> ends_;  // where each cell ends in cells_, row after row
    std::vector<std::size_t> widths_;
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
