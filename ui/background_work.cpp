/*
 * Start hands the work to a thread, which leaves its report in report_ and posts the ended
 * message. Finish or CancelAndWait then joins the thread and moves the report out. Until one of
 * them has done so, running_ stays set and a new Start is turned down.
 */
#include "ui/background_work.h"

#include <utility>

namespace ui {

BackgroundWork::BackgroundWork(CDialog& window, unsigned progressMessage, unsigned endedMessage)
    : window_(window), progressMessage_(progressMessage), endedMessage_(endedMessage) {}

BackgroundWork::~BackgroundWork() { CancelAndWait(); }

bool BackgroundWork::Start(ActionWork work, std::chrono::milliseconds windDown) {
    if (running_) {
        return false;
    }
    running_ = true;
    ++generation_;
    stop_ = false;
    abandon_ = false;
    {
        const std::lock_guard lock(mutex_);
        latest_ = {};
    }
    report_ = {};
    const operations::Steering steering{[this] { return stop_.load(); },
                                        [this] { return abandon_.load(); }, windDown, this};
    worker_ = std::thread([this, work = std::move(work), steering, generation = generation_] {
        // Written before the message is posted; the join in Wait then makes it visible to the
        // window's thread.
        report_ = work(steering);
        window_.PostMessage(endedMessage_, generation);
    });
    return true;
}

void BackgroundWork::Cancel() {
    if (!running_) {
        return;
    }
    // exchange gives the value from before: false on the first call, true on the second, which
    // alone sets abandon_.
    if (stop_.exchange(true)) {
        abandon_ = true;
    }
}

operations::ProgressEvent BackgroundWork::LatestProgress() const {
    const std::lock_guard lock(mutex_);
    return latest_;
}

std::optional<ActionReport> BackgroundWork::Finish(WPARAM ended) {
    // A message of work 1 may arrive once work 2 runs; its number 1 differs from 2, so work 2 is
    // not joined.
    if (ended != generation_) {
        return std::nullopt;
    }
    return Wait();
}

std::optional<ActionReport> BackgroundWork::CancelAndWait() {
    Cancel();
    return Wait();
}

std::optional<ActionReport> BackgroundWork::Wait() {
    if (!running_) {
        return std::nullopt;
    }
    worker_.join();
    running_ = false;
    return std::move(report_);
}

void BackgroundWork::Advanced(const operations::ProgressEvent& event) {
    {
        const std::lock_guard lock(mutex_);
        latest_ = event;
    }
    window_.PostMessage(progressMessage_);
}

}  // namespace ui
