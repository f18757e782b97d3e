/*
 * Builds the chat state and its limits from a server object, then adjusts them locally after a
 * message, a match or news of the opponent. A limit exists only if the server sent it, and its
 * presence alone answers several of the queries.
 */
#include "logic/ChatStatus.h"

#include "core/log/Logger.h"

namespace brimble {

ChatStatus::ChatStatus(const rt::Value& object)
{
    if (!object.toBoolean()) {
        Logger::warn("null object sent to Chat Status");
        return;
    }
    // Without this member the state stays at its default, ServiceUnavailable.
    if (object.hasOwn("state"))
        state = object.get("state").toString();
    rt::Value limits = object.get("limits");
    if (limits.isNullish())
        return;
    if (limits.hasOwn("TimeBetweenMessages"))
        timeLimit = std::make_shared<ChatTimeLimit>(limits.get("TimeBetweenMessages"));
    if (limits.hasOwn("UnlockWithChallenges"))
        unlockLimit = std::make_shared<ChatUnlockLimit>(limits.get("UnlockWithChallenges"));
    if (limits.hasOwn("Subscription"))
        subscriptionLimit = std::make_shared<ChatSubscriptionLimit>(limits.get("Subscription"));
}

void ChatStatus::updateChatSendNextMessageTimestamp()
{
    if (hasSubscription() || !timeLimit)
        return;
    timeLimit->updateRemainingTimestamp();
    // Sending a message restarts the full wait, so the chat closes until the state is set again.
    state = std::string(SERVICE_UNAVAILABLE);
}

void ChatStatus::updateChatUnlockWithMatches()
{
    if (!unlockLimit || state != SERVICE_UNAVAILABLE)
        return;
    // The count goes down first, whatever other limits exist. With 1 match remaining it reaches 0
    // and the chat opens, unless a time or subscription limit is present.
    if (unlockLimit->updateRemainingMatches() && !timeLimit && !subscriptionLimit)
        state = std::string(OK);
}

void ChatStatus::updateChatStatusWithOpponentInfo(const rt::Value& info)
{
    if (!info.isObject())
        return;
    auto set = [&](std::string_view key) { return info.hasOwn(key) && !info.get(key).isNullish(); };
    // A member that is set ends the search even when it changes nothing: with
    // opponentChatActivated true, opponentAbuser is not looked at.
    if (set("opponentChatActivated")) {
        if (!info.get("opponentChatActivated").toBoolean())
            state = std::string(OPPONENT_DEACTIVATED);
    } else if (set("opponentAbuser")) {
        if (info.get("opponentAbuser").toBoolean())
            state = std::string(OPPONENT_BLOCKED);
    } else if (set("userIsFiltered")) {
        if (info.get("userIsFiltered").toBoolean() && state != SERVICE_UNAVAILABLE)
            state = std::string(USER_FILTERED_BY_OPPONENT);
    }
}

} // namespace brimble
