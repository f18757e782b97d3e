#include "logic/quiz/Quiz.h"

#include "app/log/Logger.h"
#include "logic/CurrentPlayer.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/User.h"
#include "logic/ValueReader.h"
#include "logic/quiz/Question.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <limits>

namespace brimble {

Quiz::Quiz(const rt::Value& data)
    : createdAt(std::numeric_limits<double>::quiet_NaN())
    , lastNotification(std::numeric_limits<double>::quiet_NaN())
{
    auto own = [&](const char* key) { return data.hasOwn(key) ? data.get(key) : rt::Value(); };
    if (data.hasOwn("createdAt"))
        createdAt = own("createdAt").toNumber();
    if (data.hasOwn("createdBy"))
        createdBy = ValueReader::text(own("createdBy"));
    if (data.hasOwn("lastNotification") && !own("lastNotification").isNullish())
        lastNotification = own("lastNotification").toNumber();
    if (data.hasOwn("currentState"))
        currentState = ValueReader::text(own("currentState"));
    if (rt::Value list = own("questions"); list.isArray()) {
        // Read after the creator: a quiz without one counts as created by the opponent.
        bool opponentIsFirstUser = createdBy != CurrentPlayer::id();
        questions.emplace();
        for (const auto& item : list.asArray()->items)
            questions->push_back(std::make_shared<Question>(item, opponentIsFirstUser));
    }
    if (data.hasOwn("genreName"))
        genreName = ValueReader::text(own("genreName"));
    if (data.hasOwn("genreId") && own("genreId").toNumber() > 0)
        genreId = ValueReader::text(own("genreId"));
    if (rt::Value list = own("genreLocales"); list.isArray()) {
        genreLocales.emplace();
        for (const auto& item : list.asArray()->items)
            genreLocales->push_back(ValueReader::text(item));
    }
    if (data.hasOwn("genrePicUrl"))
        genrePicUrl = ValueReader::text(own("genrePicUrl"));
    if (data.hasOwn("opponentLevel"))
        opponentXp = own("opponentLevel").toInt32();
    if (data.hasOwn("userLevel"))
        userXp = own("userLevel").toInt32();
    if (data.hasOwn("linkType"))
        linkType = ValueReader::text(own("linkType"));
    if (data.hasOwn("message"))
        message = ValueReader::text(own("message"));
    if (data.hasOwn("interstitial"))
        interstitial = std::make_shared<PlaylistInterstitial>(own("interstitial"), genreId);
}

Quiz::~Quiz() = default;

bool Quiz::isFlagVisibleDuringLoading() const
{
    if (!genreLocales)
        return false;
    std::string region = User::getUserCurrentRegion();
    std::string special = "special-" + region;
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
    if (std::size_t at = name.find("special-"); at != std::string::npos)
        name.erase(at, 8);
    return name;
}

void Quiz::increaseUserMastery(std::int32_t value)
{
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
    if (isCreatedByUser())
        return false;
    return stateIs(STATE_SECOND_PLAYER_TURN);
}

bool Quiz::isQuizAlreadyGenerated() const
{
    Logger::info("Quizz isQuizAlreadyGenerated", "quiz state :" + currentState.value_or("null"));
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
        if (question->getUserAnswerTime() > 0) {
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
