/*
 * Carries the two exports from start to end on the caller's thread: build the text, ask for a
 * path, write the file in one call, report in a message box. The export of selected cameras builds
 * its text before it asks, because it must know whether there is any row; the list export asks
 * first and renders afterwards. A dismissed save dialog ends either one without a message.
 */
#include "ui/camera_export_action.h"

#include "platform/dialog/file_dialog.h"
#include "operations/scan_document.h"
#include "platform/dialog/message_box.h"
#include "ui/camera_export.h"
#include "ui/camera_selection.h"
#include "ui/text_file.h"

namespace ui {
namespace {

// Each note brings its own leading line break, so the result can follow a sentence directly and is
// empty when there are no notes.
std::string Notes(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) {
        text += "\n" + note;
    }
    return text;
}

// u8string gives UTF-8 whatever the system's code page; its char8_t units do not convert to
// std::string by themselves, hence the copy.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

void ExportSelectedCameras(CDialog& owner, const std::vector<operations::ScannedCamera>& selected) {
    if (selected.empty()) {
        AfxMessageBox("No camera is selected: select the cameras to export first.");
        return;
    }
    const CameraExport exported = ExportCameras(selected);
    // ExportCameras gives a camera either a row or a note, so 5 selected with 2 notes leaves 3
    // rows.
    const std::size_t rows = selected.size() - exported.notes.size();
    if (rows == 0) {
        AfxMessageBox("Nothing to export: no selected camera has values that Set from a file "
                      "would take." + Notes(exported.notes));
        return;
    }
    CFileDialog save(false, "csv", "cameras.csv", "CSV files (*.csv)|*.csv|All files (*.*)|*.*||",
                     &owner);
    if (save.DoModal() != IDOK) {
        return;
    }
    if (const auto failure = WriteTextFile(save.GetPathName(), exported.text)) {
        AfxMessageBox("The cameras were not exported: " + PathText(save.GetPathName()) +
                      " could not be written (" + *failure + ").");
        return;
    }
    std::string text = "Exported " + CamerasText(rows) + " to " + PathText(save.GetPathName()) + ".";
    if (!exported.notes.empty()) {
        text += "\n\nLeft out, since Set from a file would refuse them:" + Notes(exported.notes);
    }
    AfxMessageBox(text);
}

void ExportCameraList(CDialog& owner, const std::vector<operations::ScannedCamera>& cameras,
                      std::chrono::milliseconds wait, const std::vector<std::string>& warnings) {
    CFileDialog save(false, "json", "cameras.json",
                     "JSON files (*.json)|*.json|All files (*.*)|*.*||", &owner);
    if (save.DoModal() != IDOK) {
        return;
    }
    std::string document;
    // The document arrives in pieces and is joined here, so that WriteTextFile gets it whole.
    operations::WriteScanDocument(cameras, wait, warnings,
                                  [&document](std::string_view piece) { document += piece; });
    if (const auto failure = WriteTextFile(save.GetPathName(), document)) {
        AfxMessageBox("The list was not exported: " + PathText(save.GetPathName()) +
                      " could not be written (" + *failure + ").");
        return;
    }
    AfxMessageBox("Exported " + CamerasText(cameras.size()) + " to " +
                  PathText(save.GetPathName()) + ".");
}

}  // namespace ui
