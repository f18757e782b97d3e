#pragma once

#include "runtime/values/Value.h"

#include <cstdint>

namespace brimble {

// The wait between two chat messages, in the server's unit.
class ChatTimeLimit {
public:
    explicit ChatTimeLimit(const rt::Value& object);
    std::int32_t getInterval() const { return interval; }
    std::int32_t getRemaining() const { return remaining; }
    void updateRemainingTimestamp() { remaining = interval; }

    std::int32_t interval {0};
    std::int32_t remaining {0};
};

} // namespace brimble
