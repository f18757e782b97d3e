#pragma once

#include "logic/ChatSubscriptionLimit.h"
#include "logic/ChatTimeLimit.h"
#include "logic/ChatUnlockLimit.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// Whether the two players of a challenge may chat now and, if not, which limit stops them; kept
// in step locally between the server's refreshes.
class ChatStatus {
public:
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view USER_BLOCKED = "UserBlocked";
    static constexpr std::string_view SERVICE_UNAVAILABLE = "ServiceUnavailable";
    static constexpr std::string_view OPPONENT_BLOCKED = "OpponentBlocked";
    static constexpr std::string_view USER_FILTERED_BY_OPPONENT = "UserFiltered";
    static constexpr std::string_view OPPONENT_DEACTIVATED = "OpponentDeactivated";

    explicit ChatStatus(const rt::Value& object);

    const std::string& getState() const { return state; }
    bool hasSubscription() const { return subscriptionLimit && !timeLimit; }
    bool hasNotUnlockedChat() const { return unlockLimit != nullptr; }
    bool hasReachedMaxMessage() const { return timeLimit != nullptr; }
    std::int32_t getTimestampBeforeNextMessage() const { return timeLimit ? timeLimit->remaining : 100000000; }
    std::int32_t getRequiredNumberMatchToUnlock() const { return unlockLimit ? unlockLimit->required : 1000; }
    std::int32_t getNumberMatchBeforeUnlock() const { return unlockLimit ? unlockLimit->remaining : 1000; }

    // After the player sent a message.
    void updateChatSendNextMessageTimestamp();
    // After a finished match.
    void updateChatUnlockWithMatches();
    // New information about the opponent: the first rule whose member is set decides.
    void updateChatStatusWithOpponentInfo(const rt::Value& opponentChatInfo);

    std::string state {SERVICE_UNAVAILABLE};
    std::shared_ptr<ChatTimeLimit> timeLimit;
    std::shared_ptr<ChatUnlockLimit> unlockLimit;
    std::shared_ptr<ChatSubscriptionLimit> subscriptionLimit;
};

} // namespace brimble
