#pragma once

#include <optional>
#include <string>

namespace brimble {

// The open chat's bookkeeping: the id of the newest message that existed when the opponent-online
// line was placed, so that the line stays after it on later refreshes.
class MessagesManager {
public:
    MessagesManager() = default;

    // Forgets the id (a chat opened, or refreshed after a push notification).
    void emptyMessage()
    {
        _latestMessageIdBeforeOnlineStatus.reset();
        ++_empties;
    }
    const std::optional<std::string>& getLatestMessageIdBeforeOnlineStatus() const
    {
        return _latestMessageIdBeforeOnlineStatus;
    }
    void setLatestMessageIdBeforeOnline(std::optional<std::string> value)
    {
        _latestMessageIdBeforeOnlineStatus = std::move(value);
    }
    // How often emptyMessage ran.
    int empties() const { return _empties; }

private:
    std::optional<std::string> _latestMessageIdBeforeOnlineStatus;
    int _empties {0};
};

} // namespace brimble
