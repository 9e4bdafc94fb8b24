// The command line read into requests, help, version and refusals.
#include "cli/command_line.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace cli {
namespace {

// Checks how an argument list becomes a CommandLine: either a filled request for the command to
// run, or output with success, or an error with ExitStatus::BadInput. The tests call
// ParseCommandLine directly with the arguments after the program name, so no device, file or
// interface is involved. The fixed tests look at the fields of the request variants, and the
// ConfigShape rows cover the combinations of target, address and file that config takes or
// refuses.
TEST(CommandLine, WithoutACommandPrintsHelp) {
    const CommandLine line = ParseCommandLine({});
    EXPECT_FALSE(line.request.has_value());
    EXPECT_EQ(line.status, ExitStatus::Done);
    // Each command is looked for by name in the help text, and the failure message prints the one
    // that is missing.
    for (const char* command : {"interfaces", "scan", "set", "reset"}) {
        EXPECT_NE(line.output.find(command), std::string::npos) << command;
    }
}

TEST(CommandLine, HelpAndVersionAreOutputWithSuccess) {
    const CommandLine version = ParseCommandLine({"--version"});
    EXPECT_EQ(version.output, "vantrel-cli 1.0\n");
    EXPECT_EQ(version.status, ExitStatus::Done);

    // set is given none of its values here, yet --help still yields the help text of that command
    // and leaves the request empty.
    const CommandLine setHelp = ParseCommandLine({"set", "--help"});
    EXPECT_FALSE(setHelp.request.has_value());
    EXPECT_NE(setHelp.output.find("--from"), std::string::npos);
    EXPECT_NE(setHelp.output.find("default 0.0.0.0: none"), std::string::npos);
}

TEST(CommandLine, ReadsEachCommandWithItsValuesAsGiven) {
    const CommandLine scan = ParseCommandLine({"scan", "--interface", "eth1", "--wait", "250", "--json"});
    ASSERT_TRUE(scan.request.has_value());
    const auto& scanRequest = std::get<ScanRequest>(*scan.request);
    EXPECT_EQ(scanRequest.interfaceName, "eth1");
    // Values stay text at this stage: the wait is "250", not a number, and the MAC below keeps its
    // lower case and its colons.
    EXPECT_EQ(scanRequest.wait, "250");
    EXPECT_FALSE(scanRequest.unicast.has_value());
    EXPECT_TRUE(scanRequest.json);

    const CommandLine set = ParseCommandLine({"set", "02:00:5e:10:00:01", "198.51.100.77",
                                              "255.255.255.0", "--gateway", "198.51.100.254"});
    const auto& setRequest = std::get<SetRequest>(*set.request);
    EXPECT_EQ(setRequest.mac, "02:00:5e:10:00:01");
    EXPECT_EQ(setRequest.ip, "198.51.100.77");
    EXPECT_EQ(setRequest.mask, "255.255.255.0");
    EXPECT_EQ(setRequest.gateway, "198.51.100.254");
    EXPECT_FALSE(setRequest.json);

    const CommandLine batch = ParseCommandLine({"set", "--from", "cameras.csv"});
    EXPECT_EQ(std::get<SetRequest>(*batch.request).fromFile, "cameras.csv");
    // The temporary CommandLine lives until the end of the full expression, so the reference from
    // std::get is still valid when mac is compared.
    EXPECT_EQ(std::get<ResetRequest>(*ParseCommandLine({"reset", "02005E100001"}).request).mac,
              "02005E100001");
    EXPECT_TRUE(std::holds_alternative<InterfacesRequest>(*ParseCommandLine({"interfaces"}).request));

    const CommandLine doctor = ParseCommandLine(
        {"doctor", "--interface", "eth1", "--camera", "02005E100001", "--no-stream-test", "--json"});
    const auto& doctorRequest = std::get<DoctorRequest>(*doctor.request);
    EXPECT_EQ(doctorRequest.interfaceName, "eth1");
    EXPECT_EQ(doctorRequest.camera, "02005E100001");
    EXPECT_TRUE(doctorRequest.noStreamTest);
    EXPECT_TRUE(doctorRequest.json);
    EXPECT_FALSE(std::get<DoctorRequest>(*ParseCommandLine({"doctor"}).request).noStreamTest);
}

TEST(CommandLine, RefusesWhatItDoesNotKnowInOneLine) {
    // In order: an unknown command, an unknown option, a command without its target, an option
    // without its value, and one positional too many for set. The first element names its type
    // because the braced lists after it cannot be deduced alone.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"bogus"}, {"scan", "--bogus"}, {"reset"}, {"scan", "--wait"},
          {"set", "a", "b", "c", "d"}}) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_FALSE(line.request.has_value()) << arguments[0];
        EXPECT_EQ(line.status, ExitStatus::BadInput);
        EXPECT_FALSE(line.error.empty());
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
    }
}

struct ConfigShapeCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* refusal;  // empty: read
    // GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
    // otherwise dump the bytes of the struct.
    friend void PrintTo(const ConfigShapeCase& row, std::ostream* out) { *out << row.name; }
};

class ConfigShape : public testing::TestWithParam<ConfigShapeCase> {};

TEST_P(ConfigShape, PersistentTakesAnAddressAndMaskOrAFileInsteadOfTheTarget) {
    const CommandLine line = ParseCommandLine(GetParam().arguments);
    // The whole text is compared, so an accepted row also proves that no error was left behind.
    EXPECT_EQ(line.error, GetParam().refusal);
    if (std::string(GetParam().refusal).empty()) {
        ASSERT_TRUE(line.request.has_value());
    } else {
        EXPECT_FALSE(line.request.has_value());
        EXPECT_EQ(line.status, ExitStatus::BadInput);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ConfigShape,
    testing::Values(
        ConfigShapeCase{"AddressAndMaskBeforeTheTarget", {"config", "--persistent", "192.0.2.5", "255.255.255.0", "02005E100001"}, ""},
        ConfigShapeCase{"AddressAndMaskAfterTheTarget", {"config", "02005E100001", "--persistent", "192.0.2.5", "255.255.255.0"}, ""},
        ConfigShapeCase{"FromAFile", {"config", "--persistent", "--from", "cameras.csv"}, ""},
        ConfigShapeCase{"FromStandardInput", {"config", "--from", "-", "--persistent"}, ""},
        ConfigShapeCase{"AddressWithoutMask", {"config", "02005E100001", "--persistent", "192.0.2.5"},
                        "--persistent needs IP MASK, or --from FILE.csv"},
        ConfigShapeCase{"PersistentAlone", {"config", "02005E100001", "--persistent"},
                        "--persistent needs IP MASK, or --from FILE.csv"},
        ConfigShapeCase{"FromWithoutPersistent", {"config", "--from", "cameras.csv", "--dhcp"},
                        "--from goes with --persistent alone: config --persistent --from FILE.csv"},
        ConfigShapeCase{"FromWithAnAddress", {"config", "--persistent", "192.0.2.5", "255.255.255.0", "--from", "cameras.csv"},
                        "--from goes with --persistent alone: config --persistent --from FILE.csv"},
        ConfigShapeCase{"FromAndTarget", {"config", "02005E100001", "--persistent", "--from", "cameras.csv"},
                        "give TARGET or --from FILE.csv, not both"},
        ConfigShapeCase{"NoTarget", {"config", "--dhcp"}, "TARGET is required"}),
    testsupport::CaseName());

TEST(CommandLine, ReadsConfigFromAFileWithoutATarget) {
    const CommandLine line = ParseCommandLine({"config", "--persistent", "--from", "-", "--set-first"});
    ASSERT_TRUE(line.request.has_value()) << line.error;
    const auto& config = std::get<ConfigRequest>(*line.request);
    EXPECT_EQ(config.fromFile, "-");
    // With a file there are no addresses on the command line, so persistent stays empty and target
    // is an empty string, while --set-first is still accepted.
    EXPECT_TRUE(config.persistent.empty());
    EXPECT_TRUE(config.setFirst);
    EXPECT_EQ(config.target, "");
}

}  // namespace
}  // namespace cli
