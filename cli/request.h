// A command as the person gave it: the command's words still as text, checked when it runs.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace cli {

struct InterfacesRequest {
    bool json = false;
};

struct ScanRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> unicast;
    std::optional<std::string> wait;
    bool json = false;
};

struct SetRequest {
    std::optional<std::string> mac;
    std::optional<std::string> ip;
    std::optional<std::string> mask;
    std::optional<std::string> gateway;
    std::optional<std::string> fromFile;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;
};

struct ResetRequest {
    std::string mac;
    std::optional<std::string> interfaceName;
    bool json = false;
};

struct AdoptRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> range;
    std::optional<std::string> wait;
    bool dryRun = false;
    bool noProbe = false;
    bool json = false;
};

using Request =
    std::variant<InterfacesRequest, ScanRequest, SetRequest, ResetRequest, AdoptRequest>;

}  // namespace cli
