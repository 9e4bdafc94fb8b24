// Request ids for one conversation: 1..65535, then 1 again, never 0.
#pragma once

#include <cstdint>

namespace gvcp {

class RequestCounter {
public:
    std::uint16_t Take() {
        const std::uint16_t requestId = next_;
        next_ = next_ == 0xFFFF ? 1 : static_cast<std::uint16_t>(next_ + 1);
        return requestId;
    }

private:
    std::uint16_t next_ = 1;
};

}  // namespace gvcp
