// Runs one action's work at a time on a worker thread of its own, and tells the window through
// two messages of the window's own: one as each step gets through, one once the work has ended.
#pragma once

#include "operations/progress.h"
#include "platform/dialog/dialog.h"
#include "ui/camera_action.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace ui {

class BackgroundWork : private operations::Progress {
public:
    BackgroundWork(CDialog& window, unsigned progressMessage, unsigned endedMessage);
    ~BackgroundWork() override;  // stops the work and waits for its end
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // False while a work runs.
    bool Start(ActionWork work, std::chrono::milliseconds windDown);
    // From Start until Finish or CancelAndWait.
    bool Running() const { return running_; }
    // The first asks the work to stop before its next step and to put back what it wrote; the
    // second to leave what was written and only give control back.
    void Cancel();
    bool CancelAsked() const { return stop_; }

    // On the window's thread, after a progress message: the latest step.
    operations::ProgressEvent LatestProgress() const;
    // On the window's thread, with the ended message's first parameter: the work's report;
    // nothing when the message comes from a work already waited for.
    std::optional<ActionReport> Finish(WPARAM ended);
    // Cancels the work running and waits for its wind-down; its report, or nothing when none ran.
    std::optional<ActionReport> CancelAndWait();

private:
    std::optional<ActionReport> Wait();
    void Advanced(const operations::ProgressEvent& event) override;

    CDialog& window_;
    const unsigned progressMessage_;
    const unsigned endedMessage_;
    bool running_ = false;  // the window's thread's own
    WPARAM generation_ = 0;  // of the work running, or the last one
    std::atomic<bool> stop_{false};
    std::atomic<bool> abandon_{false};
    mutable std::mutex mutex_;
    operations::ProgressEvent latest_;  // under mutex_
    ActionReport report_;               // the worker's until it ends, then the window's
    std::thread worker_;
};

}  // namespace ui
