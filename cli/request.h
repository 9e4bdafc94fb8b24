// A command as the person gave it: the command's words still as text, checked when it runs.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// The commands that work on one camera through its registers. TARGET is a MAC or an address;
// --interface and --wait shape the discovery that finds a camera by its MAC.
struct InfoRequest {
    std::string target;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;
};

struct ConfigRequest {
    std::string target;                   // empty with fromFile
    std::vector<std::string> persistent;  // IP and MASK, when --persistent was given with them
    std::optional<std::string> fromFile;  // --persistent --from: one camera a line
    std::optional<std::string> gateway;
    bool dhcp = false;
    bool linkLocalOnly = false;
    bool setFirst = false;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;
};

struct NameRequest {
    std::string target;
    std::string name;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;
};

struct AdoptRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> range;
    std::optional<std::string> wait;
    bool persistent = false;
    bool dryRun = false;
    bool noProbe = false;
    bool json = false;
};

struct DoctorRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> camera;  // a MAC or an address
    std::optional<std::string> wait;
    bool noStreamTest = false;
    bool json = false;
};

using Request = std::variant<InterfacesRequest, ScanRequest, SetRequest, ResetRequest,
                             InfoRequest, ConfigRequest, NameRequest, AdoptRequest,
                             DoctorRequest>;

}  // namespace cli
