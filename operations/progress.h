// How a front end follows and steers an operation: each step it gets through comes as an event,
// and a stop asked for is heeded between any two steps.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace operations {

enum class Stage {
    Scan,         // a discovery and its wait
    Probe,        // ARP probes of the addresses to give out
    InUseCheck,   // asking each camera to move whether another application uses it
    Address,      // static-address commands, one camera after another
    CheckScan,    // the discovery that checks the new addresses
    Store,        // storing a setting in a camera, under control
    Camera,       // one camera of a file after another
};

// `done` of `total` units of `stage`; `total` 0 when it is not known.
struct ProgressEvent {
    Stage stage = Stage::Scan;
    std::size_t done = 0;
    std::size_t total = 0;

    friend bool operator==(const ProgressEvent&, const ProgressEvent&) = default;
};

// Told of each step; an operation that works on several threads tells it one event at a time.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void Advanced(const ProgressEvent& event) = 0;
};

// The seams a front end steers an operation by.
struct Steering {
    // Asked before each step of an operation that may change a camera: true stops the work,
    // which puts back what it wrote and gives control back within `windDown`.
    std::function<bool()> stopRequested;
    // Asked once stopped: true (a second request) leaves what was written, and only gives
    // control back.
    std::function<bool()> abandonRequested;
    std::chrono::milliseconds windDown{2000};
    Progress* progress = nullptr;

    bool StopRequested() const { return stopRequested && stopRequested(); }
    void Report(const ProgressEvent& event) const {
        if (progress != nullptr) {
            progress->Advanced(event);
        }
    }
};

}  // namespace operations
