// A scan whose broadcast leaves through one interface and not through another: it goes on, and
// says which interface it missed and why, in its text and its JSON.
#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/net/system_status.h"
#include "tests/support/one_interface_down.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

namespace cli {
namespace {

using namespace std::chrono_literals;

class ScanWithOneInterfaceDown : public testsupport::OneInterfaceDown {
protected:
    ExitStatus Scan(const std::vector<std::string>& arguments) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_TRUE(line.request.has_value()) << line.error;
        Environment environment;
        environment.channel = Channel(100ms);
        environment.queryInterfaces = [this] { return platform::Ipv4InterfaceQuery{Listed(), {}}; };
        out_.str("");
        err_.str("");
        return line.request ? cli::Run(*line.request, environment, out_, err_) : line.status;
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScanWithOneInterfaceDown, WarnsOfTheCopyThatDidNotLeaveAndGoesOn) {
    const std::string warning = "the discovery did not leave through vt2: " +
                                platform::SystemStatus::Failure(ENETUNREACH).Text();
    // No camera answers there: the scan ends as any scan that found none, not as a failed send.
    EXPECT_EQ(Scan({"scan", "--wait", "100"}), ExitStatus::NotDone) << err_.str();
    EXPECT_EQ(err_.str(), "vantrel-cli: warning: " + warning + "\n");

    EXPECT_EQ(Scan({"scan", "--wait", "100", "--json"}), ExitStatus::NotDone) << err_.str();
    const nlohmann::json document = nlohmann::json::parse(out_.str());
    EXPECT_EQ(document["warnings"], nlohmann::json::array({warning}));
}

}  // namespace
}  // namespace cli
