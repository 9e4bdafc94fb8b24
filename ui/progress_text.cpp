/*
 * Words a progress event as its stage, with the count behind it if there is one: Stage::Camera
 * with 2 done of 5 gives "Camera: 2 of 5".
 */
#include "ui/progress_text.h"

namespace ui {
namespace {

const char* StageText(operations::Stage stage) {
    switch (stage) {
        case operations::Stage::Scan: return "Looking for the cameras";
        case operations::Stage::Probe: return "Probing the addresses to give out";
        case operations::Stage::InUseCheck: return "Asking whether the cameras are in use";
        case operations::Stage::Address: return "Giving addresses";
        case operations::Stage::CheckScan: return "Checking the new addresses";
        case operations::Stage::Store: return "Storing settings";
        case operations::Stage::Camera: return "Camera";
    }
    return "";
}

}  // namespace

std::string ProgressText(const operations::ProgressEvent& event) {
    std::string text = StageText(event.stage);
    // A total of 0 means there is no count to show, so the stage's text stands alone.
    if (event.total > 0) {
        text += ": " + std::to_string(event.done) + " of " + std::to_string(event.total);
    }
    return text;
}

}  // namespace ui
