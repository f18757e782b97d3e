#pragma once

#include "async/Either.h"
#include "async/Failure.h"
#include "runtime/values/Value.h"

#include <string_view>

namespace brimble {

// The codes the game server puts in the "error" member of a reply, as they stand there
// (misspellings included: they are the server's).
class Errors {
public:
    Errors() = delete;

    static constexpr std::string_view GENERIC_ERROR = "GENERIC_ERROR";
    static constexpr std::string_view EMAIL_NOT_CONFIRMED_BY_USER = "EMAIL_NOT_CONFIRMED_BY_USER";
    static constexpr std::string_view USERNAME_ALREADY_TAKEN = "USERNAME_ALREADY_TAKEN";
    static constexpr std::string_view INVALID_USERNAME = "INVALID_USERNAME";
    static constexpr std::string_view UNKNOWN_USER = "UnknownUser";
    static constexpr std::string_view NOT_ENOUGHT_POWER_UP = "NotEnoughtPowerUp";
    static constexpr std::string_view NOT_ENOUGHT_CASH = "NotEnoughtCash";
    static constexpr std::string_view GENRE_ALREADY_OWNED = "GenreAlreadyOwned";
    static constexpr std::string_view TOO_MANY_TYPES_TO_CREATE_QUIZ = "TooManyTypesToCreateQuiz";
    static constexpr std::string_view RANDOM_OPPONENT_FAILED = "RandomOpponentFailed";
    static constexpr std::string_view UNKNOWN_OPPONENT = "UnkownOpponent";
    static constexpr std::string_view UNKNOWN_PLAYERS = "UnkownPlayers";
    static constexpr std::string_view NOT_USER_TURNS = "NotUserTurn";
    static constexpr std::string_view PVP_DELETED = "PvpDeleted";
    static constexpr std::string_view MISSING_GENRE = "MissingGenre";
    static constexpr std::string_view TOO_MANY_OPPONENTS = "TooManyOpponents";
    static constexpr std::string_view OPPONENT_TOO_MANY_OPPONENTS = "OpponentTooManyOpponents";
    static constexpr std::string_view WRONG_CHAT_STATUS = "WrongChatStatus";
    static constexpr std::string_view INVALID_MESSAGE = "InvalidMessage";

    using Result = Either<Failure, rt::Value>;

    // The user-name checks' many codes as the one "INVALID_USERNAME", so that the sign-up and
    // profile screens show one popup for the group; anything else passes unchanged.
    static Result groupUsernameErrors(const Result& errorOrResult);
    // The same for the e-mail codes, grouped as "INVALID_EMAIL".
    static Result groupEmailErrors(const Result& errorOrResult);
};

} // namespace brimble
