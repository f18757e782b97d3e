#pragma once

#include "runtime/values/Value.h"

#include <cstdint>

namespace brimble {

// A chat opened by a subscription; only its presence is read.
class ChatSubscriptionLimit {
public:
    explicit ChatSubscriptionLimit(const rt::Value& object);

    std::int32_t length {0};
    std::int32_t remaining {0};
};

} // namespace brimble
