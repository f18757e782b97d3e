#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// What the chat composer knows of a pairing when it decides what the player may write.
struct ChatComposerFacts {
    // The chat status's state ("OK", "ServiceUnavailable", "UserBlocked", ...); none when the
    // pairing carries no chat status.
    std::optional<std::string_view> chatState;
    // The player or the opponent is VIP: either one lifts the free-message limits.
    bool eitherVip {false};
    // The game was deleted: the chat is over whatever the server says of it.
    bool gameDeleted {false};
    // Too few matches played together for the chat to open.
    bool chatLocked {false};
    // Today's free messages are used up.
    bool freeMessagesUsed {false};
};

// The composer's kind: "unlimitedMessage", "dailyFreeMessage", "powerupMessage", "needMoreMatches",
// "userBlocked", "chatUnavailable", "GameOver" or "unavailableOpponent". `current` is the kind shown
// now: an unavailable chat that names no limit keeps it, so that a box already open is not taken
// from the player over a passing answer.
std::optional<std::string> chatComposerKind(const ChatComposerFacts& facts, const std::optional<std::string>& current);

} // namespace brimble
