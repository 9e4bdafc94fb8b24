/*
 * Wraps getifaddrs so that a failed call gives a null owner.
 */
#include "platform/net/interface_list.h"

namespace platform {

InterfaceList QueryInterfaceList() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        list = nullptr;
    }
    return InterfaceList(list, &::freeifaddrs);
}

}  // namespace platform
