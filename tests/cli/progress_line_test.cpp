/*
 * Pins how progress is shown on a terminal: ProgressText turns an event into words, and
 * ProgressLine redraws them in place with carriage returns, then blanks them when it goes out of
 * scope.
 */
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cli {
namespace {

using operations::ProgressEvent;
using operations::Stage;

TEST(ProgressLine, DrawsOverItsOwnLineAndBlanksWhatALongerOneLeft) {
    std::ostringstream err;
    {
        // The inner block ends the line's life before err is read, because the last blanking is
        // written by the destructor.
        ProgressLine line(err);
        line.Advanced(ProgressEvent{Stage::InUseCheck, 1, 12});
        line.Advanced(ProgressEvent{Stage::Scan, 0, 1});
    }
    const std::string longer = "vantrel-cli: asking each camera whether it is in use: 1 of 12";
    const std::string shorter = "vantrel-cli: scanning";
    // The texts are 61 and 21 characters long, so the second draw adds 40 spaces over the old
    // tail, then writes the words again to leave the cursor at their end.
    EXPECT_EQ(err.str(), "\r" + longer + "\r" + shorter +
                             std::string(longer.size() - shorter.size(), ' ') + "\r" + shorter +
                             "\r" + std::string(shorter.size(), ' ') + "\r");
}

TEST(ProgressLine, WritesNothingWhenNothingWasDrawn) {
    std::ostringstream err;
    {
        ProgressLine line(err);
        line.Clear();
    }
    EXPECT_EQ(err.str(), "");
}

TEST(ProgressLine, CountsWhatItKnowsTheTotalOf) {
    EXPECT_EQ(ProgressText(ProgressEvent{Stage::Address, 3, 10}), "addressing cameras: 3 of 10");
    // A total of 0 gives the words alone, with no "0 of 0".
    EXPECT_EQ(ProgressText(ProgressEvent{Stage::Probe, 0, 0}),
              "probing the links for addresses in use");
    EXPECT_EQ(ProgressText(ProgressEvent{Stage::Camera, 2, 5}), "camera 2 of 5");
}

}  // namespace
}  // namespace cli
