/*
 * Words progress events and draws them over one another on a single line. Advanced() and Clear()
 * share `drawn_`, the length of the line now showing, under one mutex; text that others write to
 * the same stream is not covered by it, so Clear() has to come first.
 */
#include "cli/progress_line.h"

#include "cli/command_line.h"

namespace cli {
namespace {

std::string Counted(const std::string& what, const operations::ProgressEvent& event) {
    // A total of 0 means that there is no count to show, so "0 of 0" never appears.
    return event.total == 0 ? what
                            : what + ": " + std::to_string(event.done) + " of " +
                                  std::to_string(event.total);
}

}  // namespace

std::string ProgressText(const operations::ProgressEvent& event) {
    using operations::Stage;
    switch (event.stage) {
        case Stage::Scan: return "scanning";
        case Stage::Probe: return "probing the links for addresses in use";
        case Stage::InUseCheck: return Counted("asking each camera whether it is in use", event);
        case Stage::Address: return Counted("addressing cameras", event);
        case Stage::CheckScan: return "scanning to check the new addresses";
        case Stage::Store: return Counted("storing in the camera", event);
        case Stage::Camera:
            return "camera " + std::to_string(event.done) + " of " + std::to_string(event.total);
    }
    return "working";
}

void ProgressLine::Advanced(const operations::ProgressEvent& event) {
    const std::string text = std::string(kProgram) + ": " + ProgressText(event);
    const std::lock_guard lock(drawing_);
    // Carriage return and blanks rather than terminal escapes: every console knows them.
    err_ << '\r' << text;
    // A shorter text leaves the old tail standing. With 40 characters drawn and 30 now, 10 blanks
    // cover the rest, and the text is written again so that the cursor ends right behind it.
    if (text.size() < drawn_) {
        err_ << std::string(drawn_ - text.size(), ' ') << '\r' << text;
    }
    err_.flush();
    drawn_ = text.size();
}

void ProgressLine::Clear() {
    const std::lock_guard lock(drawing_);
    // Resetting `drawn_` makes a second call write nothing, so the destructor can follow an
    // explicit Clear().
    if (drawn_ > 0) {
        err_ << '\r' << std::string(drawn_, ' ') << '\r';
        err_.flush();
        drawn_ = 0;
    }
}

}  // namespace cli
