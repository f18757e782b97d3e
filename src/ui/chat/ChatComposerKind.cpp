#include "ui/chat/ChatComposerKind.h"

namespace brimble {

std::optional<std::string> chatComposerKind(const ChatComposerFacts& facts, const std::optional<std::string>& current)
{
    if (!facts.chatState)
        return "unavailableOpponent";
    const std::string_view state = *facts.chatState;
    if (state == "OK")
        return facts.gameDeleted ? "GameOver" : facts.eitherVip ? "unlimitedMessage" : "dailyFreeMessage";
    if (state == "ServiceUnavailable") {
        if (facts.gameDeleted)
            return "GameOver";
        if (facts.chatLocked)
            return "needMoreMatches";
        if (facts.eitherVip)
            return "unlimitedMessage";
        if (facts.freeMessagesUsed)
            return "powerupMessage";
        if (current)
            return current;
        // No limit named and no kind yet: a box that cannot be written in, not an empty one.
        return "chatUnavailable";
    }
    if (state == "UserBlocked")
        return "userBlocked";
    return "unavailableOpponent";
}

} // namespace brimble
