#pragma once

// Stand-in of a challenge's chat state, kept to what the challenge record calls.

#include "runtime/values/Value.h"

namespace brimble {

class ChatStatus {
public:
    explicit ChatStatus(const rt::Value& data = rt::Value::null())
        : data(data)
    {
    }

    // Counts one more match towards the chat unlock.
    void updateChatUnlockWithMatches() { ++matchUpdates; }

    rt::Value data;
    int matchUpdates {0};
};

} // namespace brimble
