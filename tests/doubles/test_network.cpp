/*
 * Matches the calling thread's network namespace against the entries of /run/netns by device and
 * inode.
 */
#include "tests/doubles/test_network.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace doubles {

bool InNamedNetworkNamespace() {
    struct stat own {};
    if (::stat("/proc/thread-self/ns/net", &own) != 0) {
        return false;
    }
    // Passed so that a missing directory yields no entries, and false, instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", error)) {
        struct stat named {};
        if (::stat(entry.path().c_str(), &named) == 0 && named.st_dev == own.st_dev &&
            named.st_ino == own.st_ino) {
            return true;
        }
    }
    return false;
}

}  // namespace doubles
