/*
 * Names the chat box states as fixed strings. They are separate from the states in ChatStatus:
 * "userBlocked" here and "UserBlocked" there differ in case, so one does not compare equal to the
 * other.
 */
#pragma once

#include <string_view>

namespace brimble {

// The chat box states the chat screens show.
struct ChatStates {
    static constexpr std::string_view DAILY_FREE_MESSAGE = "dailyFreeMessage";
    static constexpr std::string_view UNLIMITED_MESSAGES = "unlimitedMessage";
    static constexpr std::string_view POWERUP_MESSAGE = "powerupMessage";
    static constexpr std::string_view UNAVAILABLE_OPPONENT = "unavailableOpponent";
    static constexpr std::string_view USER_BLOCKED = "userBlocked";
    static constexpr std::string_view NEED_MORE_MATCHES = "needMoreMatches";
    static constexpr std::string_view GAME_OVER = "GameOver";
};

} // namespace brimble
