/*
 * Reads what a camera says about its IP configuration and renders it as a table and as JSON. Each
 * reading carries its own value or failure, so one register that cannot be read leaves a gap and
 * does not end the command. The table puts the reason in the gap, while the JSON writes null there
 * and collects the reasons under "unread". RunCommand reaches the camera, reads, makes sure it may
 * report the readings, and only then writes.
 */
#include "cli/commands/info.h"

#include "cli/camera_reach_words.h"
#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/register_names.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "operations/text_encoding.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace cli {
namespace {

using nlohmann::json;

// `shown` is called only when there is a value, so the formatters passed in need not handle a
// missing one.
std::string ReadingText(const gvcp::RegisterReading& reading,
                        const std::function<std::string(std::uint32_t)>& shown) {
    return reading.value ? shown(*reading.value)
                         : "(not read: " + CommandOutcomeText(reading.outcome) + ")";
}

// The three registers are shown together or not at all. The first one without a value gives the
// reason: if the address was read and the mask was not, the line tells the mask's outcome and
// leaves the address out.
std::string AddressText(const gvcp::RegisterReading& ip, const gvcp::RegisterReading& mask,
                        const gvcp::RegisterReading& gateway) {
    for (const gvcp::RegisterReading* reading : {&ip, &mask, &gateway}) {
        if (!reading->value) {
            return "(not read: " + CommandOutcomeText(reading->outcome) + ")";
        }
    }
    return Dotted(*ip.value) + " mask " + Dotted(*mask.value) + " gateway " +
           Dotted(*gateway.value);
}

// Keeps a camera that does not have the register apart from one whose read failed; only the latter
// has an outcome worth telling.
std::string TextReadingText(const gvcp::TextReading& reading) {
    if (reading.text) {
        return Shown(*reading.text);
    }
    return reading.supported ? "(not read: " + CommandOutcomeText(reading.outcome) + ")"
                             : "not supported";
}

std::string InfoText(const InfoResult& result) {
    const gvcp::CameraInfo& info = result.info;
    const auto bits = [](std::uint32_t value) { return IpConfigText({value}); };
    // An unread capability holds no value and so does not equal 0; it goes on to ReadingText,
    // which tells why. Only a register that was read as 0 becomes "not stated".
    const std::string offers =
        info.ipCapability.value == 0u ? std::string("not stated")
                                      : ReadingText(info.ipCapability, bits);
    // The GVCP capability has no row here; it appears in the JSON document only.
    Table table({"camera", CameraText(result.camera)});
    table.Add({"IP config", ReadingText(info.ipConfiguration, bits) + " (offers: " + offers + ")"});
    table.Add({"current", AddressText(info.currentIp, info.currentMask, info.currentGateway)});
    table.Add({"persistent",
               AddressText(info.persistentIp, info.persistentMask, info.persistentGateway)});
    table.Add({"link speed", ReadingText(info.linkSpeed, [](std::uint32_t value) {
                   return std::to_string(value) + " Mbit/s";
               })});
    table.Add({"heartbeat", ReadingText(info.heartbeatTimeout, [](std::uint32_t value) {
                   return std::to_string(value) + " ms";
               })});
    table.Add({"name", TextReadingText(info.userDefinedName)});
    table.Add({"serial", TextReadingText(info.serialNumber)});
    return table.Text();
}

// Null says only that there is no value; the reason is under "unread" in InfoJson.
json Reading(const gvcp::RegisterReading& reading) {
    return reading.value ? json(*reading.value) : json(nullptr);
}

// All three or null, as in AddressText. If only the gateway failed, the address and mask are
// withheld too, and "unread" names the gateway's register.
json AddressJson(const gvcp::RegisterReading& ip, const gvcp::RegisterReading& mask,
                 const gvcp::RegisterReading& gateway) {
    if (!ip.value || !mask.value || !gateway.value) {
        return nullptr;
    }
    return json{{"ip", Dotted(*ip.value)},
                {"mask", Dotted(*mask.value)},
                {"gateway", Dotted(*gateway.value)}};
}

// "supported" tells the two kinds of null apart: false for a register the camera does not offer,
// true for one that gave no text. The text is converted because the JSON library throws when it
// writes strings that are not valid UTF-8.
json TextReadingJson(const gvcp::TextReading& reading) {
    return json{{"supported", reading.supported},
                {"value", reading.text ? json(operations::ToUtf8(*reading.text)) : json(nullptr)}};
}

}  // namespace

std::string InfoJson(const InfoResult& result) {
    const gvcp::CameraInfo& info = result.info;
    const auto config = [](const gvcp::RegisterReading& reading) {
        return reading.value ? operations::IpConfigJson({*reading.value}) : json(nullptr);
    };
    json unread = json::array();
    // Pairs each register with the outcome of its reading; the pointers refer into `result`, which
    // outlives the loop. A reading added to CameraInfo needs an entry here as well, or its failure
    // would show as null with no reason.
    const std::pair<gvcp::RegisterAddress, const gvcp::CommandOutcome*> reads[] = {
        {gvcp::bootstrap::kNetworkInterfaceCapability, &info.ipCapability.outcome},
        {gvcp::bootstrap::kNetworkInterfaceConfiguration, &info.ipConfiguration.outcome},
        {gvcp::bootstrap::kCurrentIpAddress, &info.currentIp.outcome},
        {gvcp::bootstrap::kCurrentSubnetMask, &info.currentMask.outcome},
        {gvcp::bootstrap::kCurrentDefaultGateway, &info.currentGateway.outcome},
        {gvcp::bootstrap::kPersistentIpAddress, &info.persistentIp.outcome},
        {gvcp::bootstrap::kPersistentSubnetMask, &info.persistentMask.outcome},
        {gvcp::bootstrap::kPersistentDefaultGateway, &info.persistentGateway.outcome},
        {gvcp::bootstrap::kLinkSpeed, &info.linkSpeed.outcome},
        {gvcp::bootstrap::kGvcpCapability, &info.gvcpCapability.outcome},
        {gvcp::bootstrap::kHeartbeatTimeout, &info.heartbeatTimeout.outcome},
        {gvcp::bootstrap::kUserDefinedName, &info.userDefinedName.outcome},
        {gvcp::bootstrap::kSerialNumber, &info.serialNumber.outcome}};
    for (const auto& [address, outcome] : reads) {
        // A failed heartbeat read, for example, leaves "heartbeat_timeout_ms" null and adds one
        // entry with the outcome and the register's address and name. When all reads are done the
        // array is written empty, not left out.
        if (!outcome->Done()) {
            json entry = CommandOutcomeJson(*outcome);
            entry["register"] = json{{"address", RegisterHex(address)}, {"name", RegisterName(address)}};
            unread.push_back(entry);
        }
    }
    return operations::Document(json{
        {"mac", result.camera.mac ? json(MacText(*result.camera.mac)) : json(nullptr)},
        {"ip", Dotted(result.camera.ip)},
        // A capability register reading 0 states nothing.
        {"ip_config_options", info.ipCapability.value == 0u ? json(nullptr) : config(info.ipCapability)},
        {"ip_config_current", config(info.ipConfiguration)},
        {"current", AddressJson(info.currentIp, info.currentMask, info.currentGateway)},
        {"persistent", AddressJson(info.persistentIp, info.persistentMask, info.persistentGateway)},
        {"link_speed_mbps", Reading(info.linkSpeed)},
        {"heartbeat_timeout_ms", Reading(info.heartbeatTimeout)},
        {"gvcp_capability", Reading(info.gvcpCapability)},
        {"user_defined_name", TextReadingJson(info.userDefinedName)},
        {"serial_number", TextReadingJson(info.serialNumber)},
        {"unread", unread}});
}


// The options are bound to the fields of `info`, which must outlive the parsing.
CLI::App* DeclareCommand(CLI::App& app, InfoRequest& info) {
    CLI::App* infoCommand = app.add_subcommand(
        "info", "Read what the camera says about its IP configuration: what it supports, what it "
                "is set to and its current and persistent addresses, link speed, heartbeat "
                "timeout, user-defined name and serial number.");
    AddTarget(*infoCommand, info.target, info.interfaceName, info.wait, info.json);
    return infoCommand;
}

ExitStatus RunCommand(const InfoRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // The false and the empty addressing stand where config passes --set-first and its address:
    // this command asks for no address to be set on the way.
    auto prepared = ReachCamera(request.target, request.interfaceName, request.wait, false,
                            std::nullopt, environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    operations::Reached& reached = std::get<operations::Reached>(prepared);
    const operations::InfoReading reading = operations::ReadInfo(reached);
    const InfoResult result{reached.camera, reading.info};
    // With no answer from the camera there is nothing to tabulate, so the command refuses with the
    // outcome of the capability read as its reason. That outcome also picks the status:
    // SystemError when the system refused, otherwise NotDone.
    if (!result.info.reachable) {
        return reporter.Refuse(result.info.ipCapability.outcome.SystemRefused()
                                   ? ExitStatus::SystemError
                                   : ExitStatus::NotDone,
                               CameraText(result.camera) + ": " +
                                   CommandOutcomeText(result.info.ipCapability.outcome));
    }
    // Done after the reads and before the output, because it needs what was learned at the end of
    // reading. On a refusal the readings are dropped unwritten.
    if (const auto refused = RefuseIdentity(reading.end, {result.camera.ip, reached.stated},
                                            reading.endMac, reporter)) {
        return *refused;
    }
    reporter.Write(InfoText(result), InfoJson(result));
    // Partial readings still count as Done, with the gaps told in the output; NotDone is left for
    // a camera from which nothing could be read.
    return gvcp::AnythingRead(result.info) ? ExitStatus::Done : ExitStatus::NotDone;
}

}  // namespace cli
