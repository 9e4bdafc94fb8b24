/*
 * Gives the calling thread a new network namespace and runs `ip` commands in it as child
 * processes. The constructor keeps a descriptor of the old namespace, which the destructor uses to
 * go back.
 */
#include "tests/support/own_network_namespace.h"

#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

OwnNetworkNamespace::OwnNetworkNamespace() {
    if (::geteuid() != 0) {
        failure_ = "needs root to make a network namespace (make test runs it through sudo)";
        return;
    }
    // The thread's own entry, because unshare moves only the calling thread and not the whole
    // process.
    previous_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (previous_ < 0) {
        failure_ = std::string("cannot open this thread's network namespace: ") + std::strerror(errno);
        return;
    }
    if (::unshare(CLONE_NEWNET) != 0) {
        failure_ = std::string("cannot make a network namespace: ") + std::strerror(errno);
        return;
    }
    // Set before the first command, because Ip refuses to run while this is false.
    entered_ = true;
    // Loopback starts out down in a new namespace. If it cannot be brought up, the thread returns
    // to the old one.
    if (!Ip({"link", "set", "lo", "up"})) {
        ::setns(previous_, CLONE_NEWNET);
        entered_ = false;
    }
}

OwnNetworkNamespace::~OwnNetworkNamespace() {
    if (entered_) {
        ::setns(previous_, CLONE_NEWNET);
    }
    if (previous_ >= 0) {
        ::close(previous_);
    }
}

bool OwnNetworkNamespace::Ip(std::vector<std::string> arguments) {
    if (!entered_) {
        return false;
    }
    arguments.insert(arguments.begin(), "ip");
    ChildProcess ip(arguments, true);
    const int status = ip.Finish(std::chrono::seconds(30));
    if (status != 0) {
        failure_ = "'ip";
        // Starts at 1, as the message already opens with the program's name.
        for (std::size_t index = 1; index < arguments.size(); ++index) {
            failure_ += " " + arguments[index];
        }
        failure_ += "' failed: " + ip.Output();
        return false;
    }
    return true;
}

bool OwnNetworkNamespace::IpAll(const std::vector<std::vector<std::string>>& commands) {
    for (const auto& command : commands) {
        if (!Ip(command)) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
