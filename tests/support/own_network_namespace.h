// A network namespace of the calling thread's own, for tests that need interfaces they chose:
// nothing in it reaches another namespace, and it goes with the object.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Moves the calling thread into a fresh network namespace (root only) and back when destroyed,
// which removes the namespace and every interface made in it. Programs the thread starts
// meanwhile run inside it.
class OwnNetworkNamespace {
public:
    OwnNetworkNamespace();
    ~OwnNetworkNamespace();
    OwnNetworkNamespace(const OwnNetworkNamespace&) = delete;
    OwnNetworkNamespace& operator=(const OwnNetworkNamespace&) = delete;

    bool Entered() const { return entered_; }
    // Why the namespace could not be made, or why the last Ip command failed.
    const std::string& Failure() const { return failure_; }

    // Runs `ip` with these arguments inside the namespace; false when it fails.
    bool Ip(std::vector<std::string> arguments);
    // Runs each `ip` command in turn; false at the first that fails.
    bool IpAll(const std::vector<std::vector<std::string>>& commands);

private:
    int previous_ = -1;  // the thread's namespace before
    bool entered_ = false;
    std::string failure_;
};

}  // namespace testsupport
