// Export from the window: the file asked for through the save dialog (answered by the test), the
// text written there, and what the operator is told, a failure to write included.
#include "ui/camera_export_action.h"

#include "platform/dialog/file_dialog.h"
#include "platform/dialog/message_box.h"
#include "ui/about_dlg.h"
#include "ui/camera_export.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ui {
namespace {

// Drives ExportSelectedCameras from a selection to a file on disk. The fixture's Export puts
// scoped presenters in place of the save dialog and the message boxes, records what each was
// given, and runs the export to its end. The tests then compare asked_, messages_ and the file's
// content. The cases show the order of the steps: cameras without usable values are sorted out
// first, a file is asked for only if a row remains, and the outcome is told after the attempt to
// write.
operations::ScannedCamera Camera(std::uint8_t macLast, platform::Ipv4Value ip) {
    operations::ScannedCamera camera;
    camera.ack.mac = gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, macLast});
    camera.ack.ip = ip;
    camera.ack.mask = 0xFFFFFF00;
    return camera;
}

// Reads in binary mode, so line ends are compared byte for byte. A file that cannot be opened
// reads as an empty string.
std::string ContentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ExportFromTheWindow : public testing::Test {
protected:
    // Runs the export with the save dialog answered by `answer` (none: cancelled).
    void Export(const std::vector<operations::ScannedCamera>& selected,
                std::optional<std::filesystem::path> answer) {
        // Stays in place only for this call and refers to answer by reference, so it has to be
        // made before ExportSelectedCameras runs.
        const ScopedFileDialogPresenter files([&](const FileDialogRequest& request) {
            asked_.push_back(request);
            return answer;
        });
        const ScopedMessageBoxPresenter boxes([this](const std::string& text, unsigned, unsigned) {
            messages_.push_back(text);
            return IDOK;
        });
        ExportSelectedCameras(owner_, selected);
    }

    std::filesystem::path PathIn(const char* name) const {
        return std::filesystem::path(directory_.path().toStdString()) / name;
    }

    // Removed with its contents when the fixture goes, so no test sees another's files.
    QTemporaryDir directory_;
    CAboutDlg owner_;
    std::vector<FileDialogRequest> asked_;
    std::vector<std::string> messages_;
};

TEST_F(ExportFromTheWindow, WritesTheRowsWhereTheOperatorSaysAndNamesTheCamerasLeftOut) {
    const std::vector<operations::ScannedCamera> selected{Camera(1, 0xC0000205), Camera(2, 0)};
    const std::filesystem::path path = PathIn("cameras.csv");
    Export(selected, path);

    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_FALSE(asked_[0].open);
    EXPECT_EQ(asked_[0].defaultExtension, "csv");
    EXPECT_EQ(asked_[0].filters.front(), (FileFilter{"CSV files (*.csv)", {"*.csv"}}));
    EXPECT_EQ(asked_[0].owner, &owner_);
    EXPECT_EQ(ContentsOf(path), ExportCameras(selected).text);
    EXPECT_EQ(messages_, std::vector<std::string>{
                             "Exported 1 camera to " + path.string() +
                             ".\n\nLeft out, since Set from a file would refuse them:\n"
                             "02:00:5E:10:00:02 at 0.0.0.0: left out. IP address \"0.0.0.0\": "
                             "0.0.0.0 is no address a camera can take."});
}

TEST_F(ExportFromTheWindow, AFileThatCannotBeWrittenIsSaidWithTheSystemsReason) {
    // The folder is not there, so the file cannot be opened for writing; the last check shows that
    // no file has come into being.
    const std::filesystem::path path = PathIn("no such folder") / "cameras.csv";
    Export({Camera(1, 0xC0000205)}, path);
    EXPECT_EQ(messages_, std::vector<std::string>{"The cameras were not exported: " + path.string() +
                                                  " could not be written (No such file or "
                                                  "directory)."});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportFromTheWindow, CancelledWritesNothingAndSaysNothing) {
    Export({Camera(1, 0xC0000205)}, std::nullopt);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(std::filesystem::is_empty(directory_.path().toStdString()));
}

TEST_F(ExportFromTheWindow, NoCameraWithARowAsksForNoFile) {
    // A path stands ready as the answer, so the empty asked_ shows that the dialog was not opened,
    // rather than that it was cancelled.
    Export({Camera(1, 0)}, PathIn("cameras.csv"));
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(messages_, std::vector<std::string>{
                             "Nothing to export: no selected camera has values that Set from a "
                             "file would take.\n02:00:5E:10:00:01 at 0.0.0.0: left out. IP "
                             "address \"0.0.0.0\": 0.0.0.0 is no address a camera can take."});
}

}  // namespace
}  // namespace ui
