/*
 * Keeps the state of one challenge between the player and an opponent, filled either from a server
 * record or from bare opponent data. Turn, nudge and spoiler answers are worked out on request
 * from the quiz, the scores and the clock. The sort class is different: initWithObject computes it
 * once and stores it, and sortList compares the stored value, so later changes to the quiz or
 * scores do not move a record to another class. The player's refusal of Facebook nudges is kept
 * apart from the record, in a local file keyed by opponent id.
 */
#include "logic/pvp/PvPStatus.h"

#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "core/display/BrimUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/ChatStatus.h"
#include "logic/CurrentPlayer.h"
#include "logic/ValueReader.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/quiz/Quiz.h"
#include "runtime/loop/Loop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace brimble {

namespace {

// Does nothing without an id, a game or a session, so records can be filled before a session
// exists.
void addPicUrl(const std::optional<std::string>& brimId, const std::optional<std::string>& picUrl)
{
    IGame* game = IGame::instance();
    if (brimId && game && game->session())
        game->session()->addPicUrl(*brimId, picUrl);
}

// Throws instead of returning null. Both callers call it inside their try block, where the failure
// is logged.
brim::IStorageManager& storage()
{
    IGame* game = IGame::instance();
    if (!game || !game->storageManager())
        throw std::runtime_error("no storage manager");
    return *game->storageManager();
}

// Seconds since 1970 on the loop's wall clock.
double nowSeconds()
{
    // The clock counts milliseconds, so 1500 becomes 1.5. The fraction is kept, and canNudge cuts
    // it off itself.
    return rt::now() / 1000;
}

bool nonEmpty(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

} // namespace

PvPStatus::PvPStatus() = default;

PvPStatus::~PvPStatus() = default;

// A key that is absent leaves its field as it was, so calling this on a filled record merges
// rather than resets. The exceptions are the priority and the friend flag, which are set on every
// call.
void PvPStatus::initWithObject(const rt::Value& data)
{
    // Gives undefined for a key the object does not hold itself.
    auto own = [&](const char* key) { return data.hasOwn(key) ? data.get(key) : rt::Value(); };
    // A missing quiz is logged but does not stop the filling. createSortedList drops such a record
    // afterwards.
    if (data.hasOwn("quiz") && own("quiz").isObject())
        quiz = std::make_shared<Quiz>(own("quiz"));
    else
        Logger::error("Current PvPStatus has no quiz");
    if (data.hasOwn("opponentName"))
        opponentName = ValueReader::text(own("opponentName"));
    else
        Logger::warn("Opponent Name is not defined");
    if (data.hasOwn("opponentFuid"))
        opponentFacebookId = ValueReader::text(own("opponentFuid"));
    // The picture is read only along with a platform id, because the session files picture URLs
    // under that id.
    if (data.hasOwn("opponentGrandoId")) {
        opponentBrimId = ValueReader::text(own("opponentGrandoId"));
        if (data.hasOwn("opponentPicUrl")) {
            opponentPicUrl = ValueReader::text(own("opponentPicUrl"));
            addPicUrl(opponentBrimId, opponentPicUrl);
        }
    }

    // The server describes the pair as sides "a" and "b", and the player may be either. With
    // player "7", aId 9 and bId 7, the player is side "b": bWeeklyScore becomes the user's score,
    // aWeeklyScore the opponent's, and opponentId becomes "9".
    if (data.hasOwn("aId") && data.hasOwn("bId")) {
        // The ids are compared as text: an id sent as a number still finds its side.
        std::string me = CurrentPlayer::id();
        std::string aId = own("aId").toString();
        std::string bId = own("bId").toString();
        auto score = [&](const char* key, std::int32_t& field) {
            if (data.hasOwn(key))
                field = ValueReader::parsedInt(own(key));
        };
        // Last week's scores are taken only as a pair, so a single one never stands beside an old
        // value of the other.
        bool bothPrevious = data.hasOwn("aPreviousWeeklyScore") && data.hasOwn("bPreviousWeeklyScore");
        const char* user = nullptr;
        const char* other = nullptr;
        if (me == aId) {
            user = "a";
            other = "b";
            opponentId = ValueReader::text(own("bId"));
        } else if (me == bId) {
            user = "b";
            other = "a";
            opponentId = ValueReader::text(own("aId"));
        } else {
            Logger::error("Current user is not one from the PvpStatus");
        }
        // When the player matches neither side, the opponent id and all scores keep their earlier
        // values.
        if (user) {
            std::string u(user);
            std::string o(other);
            score((u + "WeeklyScore").c_str(), userWeeklyScore);
            score((u + "GlobalScore").c_str(), userGlobalScore);
            score((o + "WeeklyScore").c_str(), opponentWeeklyScore);
            score((o + "GlobalScore").c_str(), opponentGlobalScore);
            if (bothPrevious) {
                previousUserWeeklyScore = ValueReader::parsedInt(own((u + "PreviousWeeklyScore").c_str()));
                previousOpponentWeeklyScore = ValueReader::parsedInt(own((o + "PreviousWeeklyScore").c_str()));
            }
        }
    } else {
        Logger::error("Cannot determine who is who", "Missing aId and bId");
    }

    // hasBeenDeleted tests only whether an id is present, so a null "deleterId" must not be stored
    // as text.
    if (data.hasOwn("deleterId") && !own("deleterId").isNullish())
        deleter = own("deleterId").toString();
    if (data.hasOwn("isRandomEncounter") && !own("isRandomEncounter").isNullish())
        isRandomEncounter = own("isRandomEncounter").toBoolean();
    if (data.hasOwn("opponentVipEndDate") && !own("opponentVipEndDate").isNullish())
        opponentVipEndDate = ValueReader::parsedInt64(own("opponentVipEndDate"));
    if (data.hasOwn("shouldNudgeWithFb"))
        shouldNudgeWithFacebook = own("shouldNudgeWithFb").toBoolean();
    if (data.hasOwn("chat")) {
        rt::Value chat = own("chat");
        // A null chat still creates a ChatStatus, built from null, and leaves the message counts
        // alone.
        if (chat.isNullish()) {
            chatStatus = std::make_shared<ChatStatus>(rt::Value::null());
        } else {
            if (chat.hasOwn("chatStatus"))
                chatStatus = std::make_shared<ChatStatus>(chat.get("chatStatus"));
            if (chat.hasOwn("count"))
                unreadMessagesCount = chat.get("count").toInt32();
            if (chat.hasOwn("messagesSentCount"))
                messagesSentCount = chat.get("messagesSentCount").toInt32();
            if (chat.hasOwn("messagesReceivedCount"))
                messagesReceivedCount = chat.get("messagesReceivedCount").toInt32();
        }
    }
    if (data.hasOwn("opponentOnline"))
        setIsOpponentOnline(own("opponentOnline").toBoolean());
    if (data.hasOwn("hasWonPreviousQuiz")) {
        rt::Value won = own("hasWonPreviousQuiz");
        // Only a real boolean true counts as a win. False, null or any other type gives -1, while
        // 0 remains for a record whose data never had the key.
        previousWinnerFlag = won.isBoolean() && won.asBoolean() ? 1 : -1;
    }
    // Must follow the quiz and score fields, since the class depends on whose turn it is, on the
    // scores and on the last notification.
    priority = computePriority();
    // The server record does not decide friendship; setIsFriend has to be called after this.
    isOpponentFriendWithUser = false;
}

// Unlike initWithObject, this assigns its fields even when their keys are absent and sets all
// scores to 0, so the pairing counts as new. The quiz, the deleter, the message counts and the
// stored priority are not touched.
void PvPStatus::initWithOpponentData(const rt::Value& data, bool isFriend)
{
    userWeeklyScore = userGlobalScore = opponentWeeklyScore = opponentGlobalScore = 0;
    previousUserWeeklyScore = previousOpponentWeeklyScore = 0;
    opponentId = ValueReader::text(data.get("opponentId"));
    opponentName = ValueReader::text(data.get("opponentName"));
    opponentFacebookId = ValueReader::text(data.get("opponentFuid"));
    opponentBrimId = ValueReader::text(data.get("opponentGrandoId"));
    opponentPicUrl = ValueReader::text(data.get("opponentPicUrl"));
    shouldNudgeWithFacebook = data.get("nudgeWithFb").toBoolean();
    isRandomEncounter = data.get("isRandomEncounter").toBoolean();
    chatStatus = std::make_shared<ChatStatus>(data.get("chatStatus"));
    opponentVipEndDate = ValueReader::int64(data.get("opponentVipEndDate"));
    isOpponentFriendWithUser = isFriend;
    previousWinnerFlag = 0;
}

// Each profile value replaces the stored one only when it is not empty, so a sparse profile cannot
// erase a name, picture or Facebook id already known.
void PvPStatus::setBrimInfo(const std::shared_ptr<brim::BrimUser>& user)
{
    if (!user || !user->profile())
        return;
    const brim::BrimProfile& profile = *user->profile();
    if (auto picture = profile.pictureURL(); nonEmpty(picture))
        opponentPicUrl = picture;
    // Runs even if the profile had no picture, in which case the URL already held is passed on.
    addPicUrl(opponentBrimId, opponentPicUrl);
    if (std::string name = BrimUtil::getBrimDisplayName(&profile); !name.empty())
        opponentName = name;
    if (auto facebookId = profile.facebookID(); nonEmpty(facebookId))
        opponentFacebookId = facebookId;
}

// Anything but an array gives an empty list. Each element must be filled before it can be judged,
// because only then is it known whether it has a quiz.
PvPStatus::List PvPStatus::createSortedList(const rt::Value& pvpList)
{
    List list;
    if (!pvpList.isArray())
        return list;
    list.reserve(pvpList.asArray()->length());
    for (const auto& item : pvpList.asArray()->items) {
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(item);
        if (status->getQuiz())
            list.push_back(std::move(status));
    }
    sortList(list);
    return list;
}

void PvPStatus::sortList(List& list)
{
    // Records that compare as equal keep their incoming order, so the list does not shuffle
    // between refreshes of the same data.
    std::stable_sort(
        list.begin(), list.end(), [](const std::shared_ptr<PvPStatus>& a, const std::shared_ptr<PvPStatus>& b) {
            return sortOnPriority(*a, *b) < 0;
        });
}

std::string PvPStatus::getOpponentName() const
{
    return nonEmpty(opponentName) ? *opponentName : std::string("Opponent");
}

bool PvPStatus::getIsUserTurn() const
{
    return quiz && quiz->getIsUserTurn();
}

bool PvPStatus::getIsUserSecondTurn() const
{
    return quiz && quiz->getIsUserSecondTurn();
}

bool PvPStatus::isNewPvPStatus() const
{
    // The sum is taken in 64 bits so that two large scores cannot overflow.
    return static_cast<std::int64_t>(userGlobalScore) + opponentGlobalScore == 0;
}

bool PvPStatus::isFirstChallenge() const
{
    return userGlobalScore == 0 && opponentGlobalScore == 0;
}

bool PvPStatus::isOpponentDeleter() const
{
    // The first test matters: without it, an absent deleter and an absent opponent id would
    // compare as equal.
    return deleter && deleter == opponentId;
}

// Deletion is decided first: the record is hidden from the player who deleted it and stays visible
// to the other. Otherwise a pairing with a score is shown, and one at 0:0 is shown only to the
// quiz's creator or when it is the player's turn. A fresh challenge by the opponent thus stays
// hidden until the player can act on it.
bool PvPStatus::isShownToUser(const std::optional<std::string>& userId) const
{
    if (userId && hasBeenDeleted())
        return *userId != *deleter;
    if (!isNewPvPStatus())
        return true;
    std::optional<std::string> creator = quiz ? quiz->getCreator() : std::nullopt;
    return creator == userId || getIsUserTurn();
}

bool PvPStatus::getIsOpponentVip() const
{
    // The end date is in seconds, and its default of 0 means not VIP.
    return nowSeconds() < static_cast<double>(opponentVipEndDate);
}

bool PvPStatus::canNudge() const
{
    if (!quiz || getIsUserTurn())
        return false;
    // The threshold itself is excluded: 86400 whole seconds after the last notification gives
    // false, 86401 gives true.
    return std::trunc(nowSeconds()) - quiz->getLastNotification() > NUDGE_TIME_THRESHOLD;
}

// True in the player's second turn, or while the opponent is to play and the quiz is not in its
// second turn. The two score getters below use it to hold back the latest point.
bool PvPStatus::hasSpoiler() const
{
    if (!quiz)
        return false;
    return quiz->getIsUserSecondTurn() || (!getIsUserTurn() && !quiz->getIsSecondTurn());
}

std::int32_t PvPStatus::getUserScoreWithoutSpoiler() const
{
    // Takes off the point of the previous quiz's winner. With a flag of 1, a spoiler and a score
    // of 3, the result is 2, and a score of 0 stays 0. As the flag has one value at a time, at
    // most one of the two players' scores is lowered.
    if (previousWinnerFlag == 1 && hasSpoiler() && userWeeklyScore > 0)
        return userWeeklyScore - 1;
    return userWeeklyScore;
}

std::int32_t PvPStatus::getOpponentScoreWithoutSpoiler() const
{
    if (previousWinnerFlag == -1 && hasSpoiler() && opponentWeeklyScore > 0)
        return opponentWeeklyScore - 1;
    return opponentWeeklyScore;
}

std::int32_t PvPStatus::getMaxScore() const
{
    return std::max(userWeeklyScore, opponentWeeklyScore);
}

std::int32_t PvPStatus::getMinScore() const
{
    return std::min(userWeeklyScore, opponentWeeklyScore);
}

bool PvPStatus::hasAlreadyChatAgainstOpponent() const
{
    return static_cast<std::int64_t>(messagesSentCount) + messagesReceivedCount > 0;
}

// Reads the platform's chat model at the time of the call, not the unreadMessagesCount field. A
// missing platform id, user or chat counts as 0.
std::int32_t PvPStatus::getUnreadMessageCount() const
{
    if (!opponentBrimId)
        return 0;
    auto user = brim::Store::instance().getModel<brim::BrimUser>(*opponentBrimId);
    if (!user)
        return 0;
    auto chat = user->chat();
    return chat ? chat->nbUnread() : 0;
}

// Adds one point to the weekly and the global score of the winner, then lets the chat status react
// to the finished match. The stored priority is not recomputed.
void PvPStatus::updatePlayerAndOpponentScores(bool userWon)
{
    if (userWon) {
        ++userWeeklyScore;
        ++userGlobalScore;
    } else {
        ++opponentWeeklyScore;
        ++opponentGlobalScore;
    }
    updateChatUnlockWithMatches();
}

void PvPStatus::updateChatUnlockWithMatches()
{
    if (chatStatus)
        chatStatus->updateChatUnlockWithMatches();
}

void PvPStatus::updateLastNotification(double lastNotification)
{
    // The time only moves forward: an older, equal or NaN value is ignored.
    if (quiz && lastNotification > quiz->getLastNotification())
        quiz->setLastNotification(lastNotification);
}

void PvPStatus::setWaitingState()
{
    if (quiz)
        quiz->setWaitingState();
}

void PvPStatus::setCompletedState()
{
    if (quiz)
        quiz->setCompletedState();
}

// On the player's turn, 0:0 gives 0 and 2:1 gives 1. On the opponent's turn, a last notification
// two days ago gives 2 and one an hour ago gives 3. The result depends on the clock, so it can
// change with no change to the record.
std::int32_t PvPStatus::computePriority() const
{
    if (!quiz)
        return 3;
    if (getIsUserTurn())
        return isNewPvPStatus() ? 0 : 1;
    return canNudge() ? 2 : 3;
}

double PvPStatus::quizLastNotification() const
{
    // NaN stands for "no time", which breakTie treats like 0.
    return quiz ? quiz->getLastNotification() : std::numeric_limits<double>::quiet_NaN();
}

// Compares the stored class first, then puts online opponents ahead, and only then looks at
// messages and times. Unread counts are fetched anew for each comparison, so they must not change
// while a sort is running.
double PvPStatus::sortOnPriority(const PvPStatus& a, const PvPStatus& b)
{
    if (a.priority > b.priority)
        return 1;
    if (a.priority < b.priority)
        return -1;
    if (a.isOpponentOnline != b.isOpponentOnline)
        return a.isOpponentOnline ? -1 : 1;
    return breakTie(
        a.getUnreadMessageCount(), b.getUnreadMessageCount(), a.quizLastNotification(), b.quizLastNotification());
}

double PvPStatus::breakTie(std::int32_t aNumberMessagesUnread, std::int32_t bNumberMessagesUnread,
    double aLastNotification, double bLastNotification)
{
    // With a negative count the sum rule alone is cyclic (-2, 1, 2); counted as 0 the rule is a
    // consistent order for any input, which the list's sort needs.
    double aUnread = std::max(aNumberMessagesUnread, 0);
    double bUnread = std::max(bNumberMessagesUnread, 0);
    // Unread counts of 3 and 1 give 1 - 3 = -2, so the first record leads. If either side has
    // unread messages the times are not looked at, and equal counts then tie.
    if (aUnread + bUnread > 0)
        return bUnread - aUnread;
    bool aSet = aLastNotification != 0 && !std::isnan(aLastNotification);
    bool bSet = bLastNotification != 0 && !std::isnan(bLastNotification);
    // Times 100 and 200 give -100, so the older one leads.
    if (aSet && bSet) {
        double difference = aLastNotification - bLastNotification;
        // Two equal infinite times are equal, not NaN.
        return std::isnan(difference) ? 0 : difference;
    }
    if (aSet)
        return 1;
    if (bSet)
        return -1;
    return 0;
}

std::int32_t PvPStatus::getMaxDisplayedChallenges()
{
    // VIP is tested before premium, so a player with both gets the VIP limit.
    if (CurrentPlayer::isVip())
        return GameConstants::maxDisplayedChallengesVip;
    if (GameConstants::isPremium)
        return GameConstants::maxDisplayedChallengesPremium;
    return GameConstants::maxDisplayedChallengesFree;
}

// Needs a friend with a Facebook id. After that the answer is true unless the local file clearly
// says the player declined, so a missing or unreadable file does not block the nudge.
bool PvPStatus::nudgeWithFacebook() const
{
    if (!isOpponentFriendWithUser || !opponentFacebookId)
        return false;
    try {
        brim::IStorageManager& store = storage();
        rt::Value file = store.loadObject(PVPS_FILE_URI);
        // An empty result can mean that there is no file or that it could not be read, and
        // exists() tells them apart. No file simply means nothing was declined yet.
        if (file.isNullish() && store.exists(PVPS_FILE_URI))
            throw std::runtime_error("the local challenge file cannot be read");
        if (file.isNullish())
            return true;
        if (!file.isObject())
            throw std::runtime_error("the local challenge file is not an object");
        // The key, including "null" for an absent id, must be formed as in rememberDontSendInvite,
        // or the stored refusal is not found.
        rt::Value entry = file.get(opponentId.value_or("null"));
        if (!entry.isUndefined() && !entry.isObject())
            throw std::runtime_error("the entry of " + opponentId.value_or("null") + " is not an object");
        return !(entry.isObject() && entry.get("fbNotifDisabled").toBoolean());
    } catch (const std::exception& error) {
        Logger::error("Can't read pvp local", error.what());
        return true;
    }
}

// Loads the whole file, changes this opponent's entry and writes everything back, so refusals for
// other opponents survive. Standard exceptions are logged and not passed on, so the caller does
// not learn that saving failed.
void PvPStatus::rememberDontSendInvite() const
{
    try {
        brim::IStorageManager& store = storage();
        rt::Value file = store.loadObject(PVPS_FILE_URI);
        // A file that cannot be read or holds no object counts as empty: it is written anew below.
        if (file.isNullish() && store.exists(PVPS_FILE_URI))
            Logger::error("Can't update pvp local", "the local challenge file cannot be read");
        else if (!file.isNullish() && !file.isObject())
            Logger::error("Can't update pvp local", "the local challenge file is not an object");
        if (!file.isObject())
            file = rt::Value::newObject();
        std::string key = opponentId.value_or("null");
        rt::Value entry = file.get(key);
        // An absent entry is the normal first refusal and is replaced silently; an entry of a
        // wrong type is logged, then replaced.
        if (!entry.isObject()) {
            if (!entry.isUndefined())
                Logger::error("Can't update pvp local", "the entry of " + key + " is not an object");
            entry = rt::Value::newObject();
            file.set(key, entry);
        }
        // The flag is set after the entry was put into the file object, which works because both
        // refer to the same object. Storing must come last to include it.
        entry.set("fbNotifDisabled", true);
        store.storeObject(PVPS_FILE_URI, file);
    } catch (const std::exception& error) {
        Logger::error("Can't update pvp local", error.what());
    }
}

} // namespace brimble
