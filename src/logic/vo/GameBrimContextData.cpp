/*
 * Reads a chat message's quiz context on demand: the constructor keeps the "quiz" value only when
 * it is an object, and the getters look their members up in it on each call. Otherwise the null
 * default stays, and the object test in each getter leads to its fallback.
 */
#include "logic/vo/GameBrimContextData.h"

namespace brimble {

GameBrimContextData::GameBrimContextData(const rt::Value& appData)
{
    if (appData.isObject() && appData.get("quiz").isObject())
        _quiz = appData.get("quiz");
}

std::optional<std::string> GameBrimContextData::getPlaylistName() const
{
    if (!_quiz.isObject())
        return std::nullopt;
    rt::Value genre = _quiz.get("genreName");
    // An empty genre name counts as missing, so {"genreName": "", "playlistName": "Rock"} gives
    // "Rock".
    if (!genre.isNullish() && !genre.toString().empty())
        return genre.toString();
    rt::Value playlist = _quiz.get("playlistName");
    if (playlist.isNullish())
        return std::nullopt;
    return playlist.toString();
}

std::int32_t GameBrimContextData::getSenderScore() const
{
    return _quiz.isObject() ? _quiz.get("senderScore").toInt32() : 0;
}

std::int32_t GameBrimContextData::getOpponentScore() const
{
    return _quiz.isObject() ? _quiz.get("opponentScore").toInt32() : 0;
}

bool GameBrimContextData::isQuizCompleted() const
{
    if (!_quiz.isObject())
        return false;
    rt::Value state = _quiz.get("state");
    return state.isString() && state.asString() == "completed";
}

} // namespace brimble
