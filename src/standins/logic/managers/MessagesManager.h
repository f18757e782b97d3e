#pragma once

// Stand-in of the chat message list, kept to the operations the start-up calls.

#include "runtime/values/Value.h"

namespace brimble {

class MessagesManager {
public:
    MessagesManager() = default;

    // Clears the message list and its paging state.
    void emptyMessage()
    {
        messages = rt::Value::newArray();
        ++_empties;
    }
    int empties() const { return _empties; }

    rt::Value messages {rt::Value::newArray()};

private:
    int _empties {0};
};

} // namespace brimble
