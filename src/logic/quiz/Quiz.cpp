/*
 * Builds a quiz from a data object and answers queries about it: whose turn it is, which flag to
 * show and what both players scored. The constructor takes over the members that are present and
 * usable and leaves the others at their defaults, so the getters also work on partial data. Turn
 * queries combine the creator with the current state, so the two state setters change their
 * results at once. Scoring walks the questions in order and writes points into the Question
 * objects, which are shared with callers of getQuestions.
 */
#include "logic/quiz/Quiz.h"

#include "core/log/Logger.h"
#include "logic/CurrentPlayer.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/User.h"
#include "logic/ValueReader.h"
#include "logic/quiz/Question.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <limits>

namespace brimble {

// NaN stands for a time that was not given. It is unequal even to itself, so it has to be tested
// with isnan and not with ==.
Quiz::Quiz(const rt::Value& data)
    : createdAt(std::numeric_limits<double>::quiet_NaN())
    , lastNotification(std::numeric_limits<double>::quiet_NaN())
{
    using V = const rt::Value*;
    if (V v = ValueReader::own(data, "createdAt"))
        createdAt = v->toNumber();
    if (V v = ValueReader::own(data, "createdBy"))
        createdBy = ValueReader::text(*v);
    // A null counts as absent here and keeps NaN, while createdAt converts whatever value is
    // present.
    if (V v = ValueReader::own(data, "lastNotification"); v && !v->isNullish())
        lastNotification = v->toNumber();
    if (V v = ValueReader::own(data, "currentState"))
        currentState = ValueReader::text(*v);
    if (V v = ValueReader::own(data, "questions"); v && v->isArray()) {
        // Read after the creator: a quiz without one counts as created by the opponent.
        bool opponentIsFirstUser = createdBy != CurrentPlayer::id();
        const auto& items = v->asArray()->items;
        // Set even for an empty list, so getQuestions warns only when the data had no list.
        questions.emplace();
        questions->reserve(items.size());
        for (const auto& item : items)
            questions->push_back(std::make_shared<Question>(item, opponentIsFirstUser));
    }
    if (V v = ValueReader::own(data, "genreName"))
        genreName = ValueReader::text(*v);
    // The comparison is false for NaN, so text that is not a number is dropped along with 0 and
    // negative ids.
    if (V v = ValueReader::own(data, "genreId"); v && v->toNumber() > 0)
        genreId = ValueReader::text(*v);
    if (V v = ValueReader::own(data, "genreLocales"); v && v->isArray()) {
        genreLocales.emplace();
        for (const auto& item : v->asArray()->items)
            genreLocales->push_back(ValueReader::text(item));
    }
    if (V v = ValueReader::own(data, "genrePicUrl"))
        genrePicUrl = ValueReader::text(*v);
    if (V v = ValueReader::own(data, "opponentLevel"))
        opponentXp = v->toInt32();
    if (V v = ValueReader::own(data, "userLevel"))
        userXp = v->toInt32();
    if (V v = ValueReader::own(data, "linkType"))
        linkType = ValueReader::text(*v);
    if (V v = ValueReader::own(data, "message"))
        message = ValueReader::text(*v);
    // Uses genreId, so it has to stay after that member is read.
    if (V v = ValueReader::own(data, "interstitial"))
        interstitial = std::make_shared<PlaylistInterstitial>(*v, genreId);
}

Quiz::~Quiz() = default;

bool Quiz::isFlagVisibleDuringLoading() const
{
    if (!genreLocales)
        return false;
    std::string region = User::getUserCurrentRegion();
    std::string special = "special-" + region;
    // A null entry matches neither text. An empty list gives true, since none_of holds for an
    // empty range.
    return std::none_of(genreLocales->begin(), genreLocales->end(),
        [&](const std::optional<std::string>& locale) { return locale == region || locale == special; });
}

std::optional<std::string> Quiz::getFlagName() const
{
    if (!genreLocales || genreLocales->empty())
        return std::string();
    const std::optional<std::string>& first = genreLocales->front();
    if (!first)
        return std::nullopt;
    if (first->empty())
        return std::string();
    std::string name = *first;
    // 8 is the length of "special-": "special-fr-FR" becomes "fr-FR".
    if (std::size_t at = name.find("special-"); at != std::string::npos)
        name.erase(at, 8);
    return name;
}

void Quiz::increaseUserMastery(std::int32_t value)
{
    // A double holds the sum of two 32-bit integers exactly, where adding them as signed integers
    // could overflow.
    userXp = rt::toInt32(static_cast<double>(userXp) + value);
}

Quiz::QuestionList Quiz::getQuestions() const
{
    if (!questions) {
        Logger::warn("questions is null");
        return {};
    }
    return *questions;
}

bool Quiz::isCreatedByUser() const
{
    return createdBy == CurrentPlayer::id();
}

bool Quiz::getIsFirstUserTurn() const
{
    return stateIs(STATE_INIT);
}

bool Quiz::getIsUserTurn() const
{
    bool mine = isCreatedByUser();
    return (mine && stateIs(STATE_INIT)) || (!mine && (stateIs(STATE_SECOND_PLAYER_TURN) || stateIs(STATE_COMPLETED)));
}

bool Quiz::getIsUserSecondTurn() const
{
    return !isCreatedByUser() && stateIs(STATE_SECOND_PLAYER_TURN);
}

bool Quiz::getIsSecondTurn() const
{
    return stateIs(STATE_SECOND_PLAYER_TURN);
}

bool Quiz::hasOpponentPlayed() const
{
    if (stateIs(STATE_COMPLETED))
        return true;
    // In the second player's turn only the creator has played, so the answer depends on who that
    // is.
    if (isCreatedByUser())
        return false;
    return stateIs(STATE_SECOND_PLAYER_TURN);
}

bool Quiz::isQuizAlreadyGenerated() const
{
    Logger::info("Quizz isQuizAlreadyGenerated", "quiz state :" + currentState.value_or("null"));
    // True for an absent state too, as that matches no state name.
    return !stateIs(STATE_COMPLETED);
}

bool Quiz::isQuizCompleted() const
{
    return stateIs(STATE_COMPLETED);
}

void Quiz::setCompletedState()
{
    Logger::info("Quizz", "set completed state");
    currentState = std::string(STATE_COMPLETED);
}

void Quiz::setWaitingState()
{
    Logger::info("Quizz", "set waiting state");
    currentState = std::string(STATE_SECOND_PLAYER_TURN);
}

void Quiz::setPlayersLocations(std::optional<std::string> user, std::optional<std::string> opponent)
{
    userLocation = std::move(user);
    opponentLocation = std::move(opponent);
}

std::string Quiz::getUserLocation() const
{
    return userLocation.value_or(std::string());
}

std::string Quiz::getOpponentLocation() const
{
    return opponentLocation.value_or(std::string());
}

rt::Value Quiz::getScores()
{
    std::int32_t userStreak = 0;
    std::int32_t opponentStreak = 0;
    std::uint32_t userTotal = 0;
    std::uint32_t opponentTotal = 0;
    for (const auto& question : getQuestions()) {
        // Time 0 means unanswered: the question keeps its earlier points and the streak carries
        // over to the next one.
        if (question->getUserAnswerTime() > 0) {
            // The score needs the streak before this answer, so it is computed before the combo is
            // updated.
            std::int32_t s = question->computeUserScore(userStreak);
            question->setUserScore(s);
            userStreak = question->computeUserCombo(userStreak);
            userTotal += static_cast<std::uint32_t>(s);
        }
        if (question->getOpponentAnswerTime() >= 1) {
            std::int32_t s = question->computeOpponentScore(opponentStreak);
            question->setOpponentScore(s);
            opponentStreak = question->computeOpponentCombo(opponentStreak);
            opponentTotal += static_cast<std::uint32_t>(s);
        }
    }
    return rt::Value::object({{"user", userTotal}, {"opponent", opponentTotal}});
}

} // namespace brimble
