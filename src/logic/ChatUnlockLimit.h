#pragma once

#include "runtime/values/Value.h"

#include <cstdint>

namespace brimble {

// The matches a chat needs before it opens.
class ChatUnlockLimit {
public:
    explicit ChatUnlockLimit(const rt::Value& object);
    std::int32_t getRequired() const { return required; }
    std::int32_t getRemaining() const { return remaining; }
    // One match fewer; true once none is left.
    bool updateRemainingMatches();

    std::int32_t required {0};
    std::int32_t remaining {0};
};

} // namespace brimble
