// Import CSV as the operator meets it: a file with a bad line is refused whole, each bad line
// shown with its number and nothing sent; a good file becomes the work that addresses its
// cameras (a device double on loopback, and a camera that is not there).
#include "ui/csv_import_action.h"

#include "tests/doubles/device_double.h"
#include "tests/support/loopback.h"
#include "tests/ui/dialog_flows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class CsvImportAction : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.IsListening());
        channel_.destinationPort = device_.Port();
        channel_.broadcastAddress = device_.Address();
        channel_.replyWindow = 500ms;
    }

    std::optional<ui::ActionWork> Import(const std::string& text) {
        return ui::PrepareCsvImport([] { return std::optional<std::string>("cameras.csv"); },
                                    [&text, this](const std::string& path) {
                                        read_.push_back(path);
                                        return ui::FileText{text, {}};
                                    },
                                    host_, channel_, 1);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const flows::DialogDriver::Message& message : driver_->Messages()) {
            texts.push_back(message.text);
        }
        return texts;
    }

    doubles::GvcpDeviceDouble device_;
    gvcp::ChannelSettings channel_;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true},
        {"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true}};  // 198.51.100.1/24
    std::vector<std::string> read_;
    std::unique_ptr<flows::DialogDriver> driver_ = flows::MakeDriver();
};

TEST_F(CsvImportAction, AFileWithABadLineSendsNothingAndShowsEveryBadLine) {
    const auto work = Import(
        "mac,ip,mask\n"
        "00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0\n"
        "02:00:5E:10:00:09,198.51.100.21\n"
        "02:00:5E:10:00:0A,198.51.100.255,255.255.255.0\n");
    EXPECT_FALSE(work.has_value());
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "cameras.csv was not imported, and nothing was sent:\n"
                              "Line 3: 3 fields (mac, ip, mask) expected, 2 found.\n"
                              "Line 4: IP address \"198.51.100.255\": The broadcast address of 198.51.100.0/24."});
    EXPECT_TRUE(device_.Received().empty());
}

TEST_F(CsvImportAction, RefusesTheHostsOwnAddressAndAMaskLeavingItOutWithTheirLines) {
    const auto work = Import(
        "mac,ip,mask\n"
        "00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0\n"
        "02:00:5E:10:00:09,198.51.100.1,255.255.255.0\n"
        "02:00:5E:10:00:0A,198.51.100.41,255.255.255.252\n");
    EXPECT_FALSE(work.has_value());
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "cameras.csv was not imported, and nothing was sent:\n"
                              "Line 3: IP address \"198.51.100.1\": This computer's own address (eth7).\n"
                              "Line 4: Mask \"255.255.255.252\": Puts the camera in 198.51.100.40/30, which "
                              "leaves out this computer's 198.51.100.1 (eth7): the camera could not answer it."});
    EXPECT_TRUE(device_.Received().empty());
}

TEST_F(CsvImportAction, AGoodFileAddressesItsCameras) {
    const auto work = Import(
        "mac,ip,mask,gateway\n"
        "00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0,198.51.100.254\n"
        "02:00:5E:10:00:09,198.51.100.21,255.255.255.0\n");
    ASSERT_TRUE(work.has_value());
    EXPECT_EQ(read_, std::vector<std::string>{"cameras.csv"});
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(device_.Received().empty());

    const ui::ActionReport report = (*work)(operations::Steering{});
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    EXPECT_EQ(report.text,
              "Line 2: 00:1A:2B:3C:4D:5E: now 198.51.100.20 / 255.255.255.0, gateway 198.51.100.254 (acknowledged).\n"
              "Line 3: 02:00:5E:10:00:09: no acknowledge within 500 ms; refresh the list to see whether it "
              "took the address.\n");
    ASSERT_EQ(device_.Received().size(), 2u);
}

TEST_F(CsvImportAction, SaysWhyAFileCannotBeReadAndTakesNoneWhenNoneIsChosen) {
    EXPECT_FALSE(ui::PrepareCsvImport([] { return std::optional<std::string>(); }, {}, host_, channel_, 1));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(ui::PrepareCsvImport([] { return std::optional<std::string>("gone.csv"); },
                                      [](const std::string&) { return ui::FileText{std::nullopt, "No such file"}; },
                                      host_, channel_, 1));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot read gone.csv: No such file"});
}

}  // namespace
