/*
 * Builds a question from its data, controls the clip of its correct song and scores both players'
 * answers. The constructor assigns the first and second user's answers to player and opponent, and
 * setUserAnswer later overwrites the player's. Song objects are made on first use, and the clip
 * methods reach theirs through getAnswerSong, doing nothing when it finds none. Scores and streaks
 * are computed from the stored answers, while the running streak itself is passed in by the
 * caller.
 */
#include "logic/quiz/Question.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/ValueReader.h"
#include "media/Song.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimble {

namespace {

// The curve of scoring versions 0 and 1: 100 points per second saved, raised by the streak.
double curvePoints(double d, std::int32_t inCombo)
{
    // With no streak the exponent is 1, so 3000 ms saved gives 4 * 100 = 400 points. With nothing
    // saved the base is 1 and the result is 100 whatever the streak.
    return std::pow((d + 1000) / 1000, 1 + Question::COMBO_COEFF_MULTIPLIER * inCombo) * 100;
}

// Time saved is counted from 10 seconds and never goes below 0, so a later correct answer still
// earns 100.
double versionZeroPoints(std::int32_t t, std::int32_t c)
{
    return curvePoints(std::max(10000.0 - t, 0.0), c);
}

// Up to 4 seconds this equals version 0. After that the saved time shrinks more slowly: 4000 ms
// leaves 6000, 12000 ms leaves 3000 and 20000 ms leaves 0. Later answers keep 0 and earn 100.
double versionOnePoints(std::int32_t t, std::int32_t c)
{
    double d = 0;
    if (t <= 4000)
        d = 10000.0 - t;
    else if (t <= 20000)
        d = rt::toInt32(7500 + t * -3 * 0.125);
    return curvePoints(d, c);
}

// Whether the configuration holds a table the table rule can walk.
bool isWellFormedTable(const rt::Value& params)
{
    return params.isObject() && params.get("points").isArray() && params.get("combo").isArray();
}

// A malformed table scores by version 0; its warning is written once per configuration, not on
// every answer.
void warnMalformedTableOnce(const rt::Value& params)
{
    static rt::Value warnedParams;
    static std::int32_t warnedVersion = 0;
    static bool warned = false;
    // Only the last configuration warned about is remembered, so a change of version or of
    // parameters warns again. The flag is needed because the initial version 0 does not by itself
    // mean that a warning was given.
    if (warned && warnedVersion == GameConstants::scoreVersion && warnedParams.strictEquals(params))
        return;
    warned = true;
    warnedVersion = GameConstants::scoreVersion;
    warnedParams = params;
    Logger::warn("computePoint", "scoreParams is not a table of points and combo lists: scoring by version 0");
}

// Interpolates between the two rows of seconds and points around the answer time, then adds the
// streak's bonus. With rows (0, 1000) and (10, 500), an answer at 4000 ms gives 1000 - 500 * 4 /
// 10 = 800 before the bonus.
double tablePoints(const rt::Value& params, std::int32_t t, std::int32_t c)
{
    const auto& points = params.get("points").asArray()->items;
    double s = t / 1000.0;
    rt::Value lower = points.empty() ? rt::Value() : points.front();
    rt::Value upper = points.empty() ? rt::Value() : points.back();
    for (const auto& pair : points) {
        double time = pair.at(0).toNumber();
        if (s <= time) {
            // Skips the row already held as lower. Otherwise an answer at or before the first row
            // would take the same row as both ends and divide by zero.
            if (time == lower.at(0).toNumber())
                continue;
            upper = pair;
            break;
        }
        lower = pair;
    }
    double lowerTime = lower.at(0).toNumber();
    double lowerPoints = lower.at(1).toNumber();
    double base = rt::toInt32(
        lowerPoints + (upper.at(1).toNumber() - lowerPoints) * (s - lowerTime) / (upper.at(0).toNumber() - lowerTime));
    // The multiplier applies at a streak of exactly 4, and to the time points only: the bonus is
    // added afterwards.
    if (c == 4)
        base = rt::toInt32(base * params.get("lastComboMultiplier").toNumber());
    const auto& combo = params.get("combo").asArray()->items;
    // A streak outside the combo list has no bonus value and makes the whole sum NaN.
    double bonus = c >= 0 && static_cast<std::size_t>(c) < combo.size() ? combo[c].toNumber()
                                                                        : std::numeric_limits<double>::quiet_NaN();
    return base + bonus;
}

} // namespace

// Incomplete data never stops construction: a missing type becomes the title type, and a missing
// answer index or song list is only logged.
Question::Question(const rt::Value& data, bool opponentIsFirstUser)
{
    opponentAnswerPosition = -1;
    using V = const rt::Value*;
    if (V v = ValueReader::own(data, "type")) {
        type = ValueReader::text(*v);
    } else {
        Logger::warn("No type has been found for this question", "Setting the type to title");
        type = std::string(SONG_TYPE);
    }
    if (V v = ValueReader::own(data, "answerIndex"))
        answerPosition = v->toInt32();
    else
        Logger::error("No answer index has been found");
    if (V v = ValueReader::own(data, "songs"); v && v->isArray()) {
        songObjects = *v;
    } else {
        Logger::error("No songs have been found for this question");
    }

    static const rt::Value none;
    V firstValue = ValueReader::own(data, "firstUserAnswer");
    const rt::Value& first = firstValue ? *firstValue : none;
    bool hasFirst = first.toBoolean();
    // A lone first answer is taken as the opponent's, without consulting opponentIsFirstUser; that
    // flag matters once a second answer exists.
    if (hasFirst) {
        if (first.hasOwn("answerTime"))
            opponentAnswerTime = first.get("answerTime").toInt32();
        if (first.hasOwn("answerIndex"))
            opponentAnswerPosition = first.get("answerIndex").toInt32();
    }
    V second = ValueReader::own(data, "secondUserAnswer");
    if (second && second->toBoolean()) {
        // A second answer without a first one: the first side has not answered (time 0, no choice).
        if (second->hasOwn("answerTime")) {
            std::int32_t firstTime = hasFirst ? first.get("answerTime").toInt32() : 0;
            std::int32_t secondTime = second->get("answerTime").toInt32();
            // With times 3000 and 5000, an opponent who is the first user gets 3000 and the player
            // 5000; otherwise the two are swapped. This overwrites the opponent time set from the
            // first answer above.
            if (opponentIsFirstUser) {
                opponentAnswerTime = firstTime;
                userAnswerTime = secondTime;
            } else {
                userAnswerTime = firstTime;
                opponentAnswerTime = secondTime;
            }
        }
        if (second->hasOwn("answerIndex")) {
            std::int32_t secondPosition = second->get("answerIndex").toInt32();
            if (opponentIsFirstUser) {
                opponentAnswerPosition = hasFirst ? first.get("answerIndex").toInt32() : -1;
                userAnswerPosition = secondPosition;
            } else {
                userAnswerPosition = hasFirst ? first.get("answerIndex").toInt32() : 0;
                opponentAnswerPosition = secondPosition;
            }
        }
    }
}

Question::~Question() = default;

// The list is built once and kept, so playing, pausing and stopping act on the same Song objects.
// Without a song array it stays empty and nullopt is returned.
const std::optional<Question::SongList>& Question::getSongs() const
{
    if (!songs && songObjects.isArray()) {
        const auto& items = songObjects.asArray()->items;
        songs.emplace();
        songs->reserve(items.size());
        for (const auto& song : items)
            songs->push_back(std::make_shared<Song>(song));
    }
    return songs;
}

std::string Question::getLocalType() const
{
    return type == ARTIST_TYPE ? "ARTIST" : "SONG";
}

std::shared_ptr<Song> Question::getAnswerSong() const
{
    const auto& list = getSongs();
    std::size_t count = list ? list->size() : 0;
    // The sign is tested before the cast, since a negative position would turn into a huge
    // unsigned index.
    if (answerPosition >= 0 && count > static_cast<std::size_t>(answerPosition))
        return (*list)[answerPosition];
    Logger::error("Cannot get the right Song",
        "answerPosition is out of range (" + std::to_string(answerPosition) + "/" + std::to_string(count) + ")");
    return nullptr;
}

// When there is no answer song the callback is discarded without being called.
void Question::loadSong(LoadCallback callback, bool hasVipBoost, bool cache)
{
    if (auto song = getAnswerSong())
        song->load(std::move(callback), hasVipBoost, false, cache);
}

void Question::abortSong()
{
    if (auto song = getAnswerSong())
        song->abort();
}

void Question::checkSong()
{
    if (auto song = getAnswerSong())
        song->restartIfNeeded();
}

void Question::playSong()
{
    if (auto song = getAnswerSong())
        song->play();
}

// Returns what the song reports on stopping, or 0 when there is no answer song.
std::int32_t Question::stopSong()
{
    auto song = getAnswerSong();
    return song ? song->stop() : 0;
}

void Question::pauseSong()
{
    if (auto song = getAnswerSong())
        song->pause();
}

std::int32_t Question::getSongPosition() const
{
    auto song = getAnswerSong();
    return song ? song->getPosition() : 0;
}

// Has to run before computeUserScore, computeUserCombo and toUserResult, which read the answer
// stored here.
bool Question::setUserAnswer(std::int32_t position, std::int32_t answerTime)
{
    userAnswerPosition = position;
    userAnswerTime = answerTime;
    return position == answerPosition;
}

std::int32_t Question::computeUserScore(std::int32_t userCombo) const
{
    return userAnswerPosition == answerPosition ? computePoint(userAnswerTime, userCombo) : 0;
}

// Correct answers starting from 0 return 1, 2, 3; a wrong one returns 0.
std::int32_t Question::computeUserCombo(std::int32_t userCombo) const
{
    return userAnswerPosition == answerPosition ? userCombo + 1 : 0;
}

// A position of -1, meaning no choice, matches no song index and so earns nothing for a valid
// question.
std::int32_t Question::computeOpponentScore(std::int32_t opponentCombo) const
{
    return opponentAnswerPosition == answerPosition ? computePoint(opponentAnswerTime, opponentCombo) : 0;
}

std::int32_t Question::computeOpponentCombo(std::int32_t opponentCombo) const
{
    return opponentAnswerPosition == answerPosition ? opponentCombo + 1 : 0;
}

// Versions other than 0 and 1 use the configured table, falling back to version 0 when it is
// malformed. The result is cut to a whole number only here, after the streak has been applied.
std::int32_t Question::computePoint(std::int32_t answerTime, std::int32_t inCombo) const
{
    double raw = 0;
    std::int32_t version = GameConstants::scoreVersion;
    if (version == 0) {
        raw = versionZeroPoints(answerTime, inCombo);
    } else if (version == 1) {
        raw = versionOnePoints(answerTime, inCombo);
    } else if (isWellFormedTable(GameConstants::scoreParams)) {
        raw = tablePoints(GameConstants::scoreParams, answerTime, inCombo);
    } else {
        warnMalformedTableOnce(GameConstants::scoreParams);
        raw = versionZeroPoints(answerTime, inCombo);
    }
    std::int32_t points = rt::toInt32(raw);
    Logger::info("computePoint",
        "answerTimePoints: " + std::to_string(points) + "(answerTime: " + std::to_string(answerTime)
            + ", inCombo: " + std::to_string(inCombo) + ")");
    return points;
}

// The time and index keys are the ones the constructor reads back from a user's answer.
rt::Value Question::toUserResult() const
{
    return rt::Value::object({
        {"answerTime", userAnswerTime},
        {"answerIndex", userAnswerPosition},
        {"usedPowerUp", userUsedPowerUp},
    });
}

} // namespace brimble
