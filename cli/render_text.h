// The results as lines for a person.
#pragma once

#include "cli/results.h"

#include <functional>
#include <string>

namespace cli {

std::string InterfacesText(const InterfacesResult& result);
std::string ScanText(const ScanResult& result);
std::string SetText(const SetResult& result);
std::string ResetText(const ResetResult& result);
std::string AdoptText(const operations::AdoptResult& result);
std::string InfoText(const InfoResult& result);
std::string ConfigText(const ConfigResult& result);
std::string NameText(const NameResult& result);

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
