/*
 * Exercises one challenge record between the player and an opponent: which side is whose, what the
 * raw fields turn into, who sees the challenge, how lists are ordered and how a declined Facebook
 * nudge is stored. Records are built from JSON text or from element(), then questioned through
 * their getters. The fixture's FakeGame supplies the user id, session proxy and storage, while
 * ManualLoop drives the clock that the nudge test advances. Warnings land in `logged`, which
 * several tests search or clear between steps. Unread counts come from the platform store, so the
 * ordering tests fill it through storeUnread() before they compare.
 */
#include "logic/pvp/PvPStatus.h"

#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/quiz/Quiz.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace brimble {
namespace {

// Shared set-up for the record tests: a fake game whose user is "me", a fresh storage manager, and
// a log hook that captures `this` and so is only valid while the fixture lives.
class PvPStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // Keeps warnings and worse as "title|info". A message with an empty info therefore ends in
        // the bar, as in "Current PvPStatus has no quiz|", and the expected strings below follow
        // that form.
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level >= Logger::LEVEL_WARN)
                logged.push_back(title + "|" + info);
        };
        game.userId = "me";
        game.sessionProxy = std::make_shared<SessionProxy>();
        game.storage = std::make_shared<brim::StorageManager>();
    }
    void TearDown() override { rt::testing::resetAll(); }

    // Whole seconds on the loop clock, the unit of `lastNotification`: a clock of 12345 ms gives
    // 12.
    double nowSeconds() const { return std::trunc(rt::now() / 1000); }

    static PvPStatus from(const rt::Value& data)
    {
        PvPStatus status;
        status.initWithObject(data);
        return status;
    }
    static PvPStatus from(const char* json) { return from(rt::JSON::parse(json)); }

    // A pairing whose opponent's platform user has `unread` unread chat messages.
    void storeUnread(const std::string& brimId, int unread)
    {
        // The user is filed under the opponent's brim id with one pairing whose chat carries the
        // count. The count is written straight into the field, so negative values can be stored
        // too, which the random-order test relies on.
        auto user = std::make_shared<brim::BrimUser>(brimId);
        auto duo = std::make_shared<brim::BrimDuo>("duo-" + brimId);
        duo->_chat = std::make_shared<brim::BrimChat>(duo->id());
        duo->_chat->_nbUnread = unread;
        user->_duos->items.push_back(rt::Value(duo));
        brim::Store::instance().updateModel(user, false, false);
    }

    // An element of the "pvp" list with the given facts.
    static rt::Value element(const std::string& opponent, const char* creator, const char* state, int globalScore,
        double lastNotification, bool online)
    {
        // "me" is side a here, so `globalScore` is the player's own total and the opponent's stays
        // 0; passing 0 gives a challenge without any score yet. The brim id "brim-" + opponent is
        // what the ordering tests later hand to storeUnread().
        rt::Value quiz = rt::Value::object({{"createdBy", creator}, {"currentState", state}});
        quiz.set("lastNotification", lastNotification);
        return rt::Value::object(
            {{"quiz", quiz}, {"opponentName", opponent}, {"opponentGrandoId", "brim-" + opponent}, {"aId", "me"},
                {"bId", opponent}, {"aGlobalScore", globalScore}, {"bGlobalScore", 0}, {"opponentOnline", online}});
    }

    // Members are built in this order and destroyed in reverse, so the loop and the storage
    // directory exist before the fake game and outlast it.
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory directory;
    testing::FakeGame game;
    std::vector<std::string> logged;
};

TEST_F(PvPStatusTest, SidesAreFoundByTheIdsAsText)
{
    struct Case {
        const char* name;
        const char* me;
        const char* data;
        int user, opponent, userPrevious, opponentPrevious;
        std::optional<std::string> opponentId;
        const char* log;
    };
    // The score fields mix types on purpose of the checks below: "7" reads as 7, 1.9 is cut to 1
    // and "abc" counts as 0.
    const char* scores = R"("aWeeklyScore": "7", "bWeeklyScore": 3, "aGlobalScore": 1.9, "bGlobalScore": "abc",
        "aPreviousWeeklyScore": 4, "bPreviousWeeklyScore": 5)";
    std::string a = std::string(R"({"aId": "me", "bId": "o", )") + scores + "}";
    std::string b = std::string(R"({"aId": "o", "bId": "me", )") + scores + "}";
    std::string neither = std::string(R"({"aId": "x", "bId": "o", )") + scores + "}";
    std::string missing = std::string(R"({"aId": "me", )") + scores + "}";
    // Ids given as numbers still match the user id "7", since they are compared as text. Only side
    // a has a previous weekly score here, and then both previous scores read 0, not 9 and 0.
    std::string numeric = R"({"aId": 7, "bId": 3, "aWeeklyScore": 2, "bWeeklyScore": 1, "aPreviousWeeklyScore": 9})";
    const Case cases[] = {
        {"player a", "me", a.c_str(), 7, 3, 4, 5, "o", nullptr},
        {"player b", "me", b.c_str(), 3, 7, 5, 4, "o", nullptr},
        {"neither", "me", neither.c_str(), 0, 0, 0, 0, std::nullopt, "Current user is not one from the PvpStatus|"},
        {"ids missing", "me", missing.c_str(), 0, 0, 0, 0, std::nullopt,
            "Cannot determine who is who|Missing aId and bId"},
        {"numeric ids, one previous score", "7", numeric.c_str(), 2, 1, 0, 0, "3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sides are judged against this id, so it is set before the record is built.
        game.userId = c.me;
        logged.clear();
        PvPStatus status = from(c.data);
        EXPECT_EQ(status.getUserScore(), c.user);
        EXPECT_EQ(status.getOpponentScore(), c.opponent);
        EXPECT_EQ(status.getUserPreviousWeeklyScore(), c.userPrevious);
        EXPECT_EQ(status.getOpponentPreviousWeeklyScore(), c.opponentPrevious);
        EXPECT_EQ(status.getOpponentId(), c.opponentId);
        // The log is searched rather than compared whole because these records have no quiz, which
        // logs a warning of its own.
        if (c.log) {
            EXPECT_NE(std::find(logged.begin(), logged.end(), c.log), logged.end());
        }
    }
    // The last case left the id at "7", with which record `a` would match neither side.
    game.userId = "me";
    PvPStatus status = from(a.c_str());
    EXPECT_EQ(status.getGlobalUserScore(), 1);
    EXPECT_EQ(status.getGlobalOpponentScore(), 0);
}

TEST_F(PvPStatusTest, MembersOfTheElement)
{
    // Loose types are accepted: the numeric Facebook id becomes the text "123", a null deleter
    // means not deleted, 1 and "yes" both count as true, the text "4" is a valid count and 1.5
    // received messages are cut to 1.
    PvPStatus status = from(R"({"quiz": {"createdBy": "me", "currentState": "init"}, "opponentName": "Olga",
        "opponentFuid": 123, "opponentGrandoId": "brim-o", "opponentPicUrl": "https://pics/o.png", "deleterId": null,
        "isRandomEncounter": 1, "opponentVipEndDate": "4102444800", "shouldNudgeWithFb": "yes",
        "chat": {"chatStatus": {"state": 1}, "count": "4", "messagesSentCount": 2, "messagesReceivedCount": 1.5}})");
    EXPECT_EQ(status.getOpponentName(), "Olga");
    EXPECT_EQ(status.getOpponentFacebookId(), std::optional<std::string>("123"));
    EXPECT_EQ(status.getOpponentPicUrl(), std::optional<std::string>("https://pics/o.png"));
    // Reading the record also files the opponent's picture with the session proxy, under the brim
    // id.
    EXPECT_EQ(game.sessionProxy->getPicUrl("brim-o"), std::optional<std::string>("https://pics/o.png"));
    EXPECT_FALSE(status.hasBeenDeleted());
    EXPECT_TRUE(status.getIsRandomEncounter());
    // The value is above 2147483647, the largest signed 32-bit integer, so the date has to be read
    // and kept in 64 bits.
    EXPECT_EQ(status.getOpponentVipEndDate(), 4102444800LL);
    EXPECT_TRUE(status.getIsOpponentVip());
    EXPECT_TRUE(status.getShouldNudgeWithFacebook());
    ASSERT_NE(status.getChatStatus(), nullptr);
    EXPECT_EQ(status.getMessagesSentCount(), 2);
    EXPECT_EQ(status.getMessagesReceivedCount(), 1);
    EXPECT_TRUE(status.hasAlreadyChatAgainstOpponent());
    EXPECT_FALSE(status.isOpponentAFriend());
    // The player's own challenge in state "init" with no score yet falls into class 0, the front
    // of the list.
    EXPECT_EQ(status.getPriority(), 0);
    EXPECT_EQ(status.getUnreadMessageCount(), 0); // no platform chat with the opponent

    PvPStatus unnamed = from(R"({"quiz": {}, "opponentName": ""})");
    EXPECT_EQ(unnamed.getOpponentName(), "Opponent");
}

TEST_F(PvPStatusTest, ThePlatformUserCompletesTheRecord)
{
    PvPStatus status = from(R"({"quiz": {}, "opponentName": "olga77", "opponentGrandoId": "brim-o"})");
    // A null platform user must leave the record as it was, so the name from the element survives.
    status.setBrimInfo(nullptr);
    EXPECT_EQ(status.getOpponentName(), "olga77");
    auto user = std::make_shared<brim::BrimUser>("brim-o");
    user->_profile = std::make_shared<brim::BrimProfile>("brim-o");
    user->_profile->_firstName = "Olga";
    user->_profile->_lastName = "Nowak";
    user->_profile->_pictureURL = "https://pics/olga.png";
    user->_profile->_facebookID = "fb-o";
    // Profile data replaces what the element gave: the name becomes first name plus the initial of
    // the last name, "Olga" and "Nowak" giving "Olga N.", and the picture reaches the session
    // proxy as well.
    status.setBrimInfo(user);
    EXPECT_EQ(status.getOpponentName(), "Olga N.");
    EXPECT_EQ(status.getOpponentPicUrl(), std::optional<std::string>("https://pics/olga.png"));
    EXPECT_EQ(status.getOpponentFacebookId(), std::optional<std::string>("fb-o"));
    EXPECT_EQ(game.sessionProxy->getPicUrl("brim-o"), std::optional<std::string>("https://pics/olga.png"));
}

TEST_F(PvPStatusTest, PreviousWinnerFlag)
{
    // Presence and value are told apart: without the key the flag is 0, the boolean true gives 1,
    // and the other values tried give -1, including 1 and "true", which are not booleans.
    const std::pair<const char*, int> cases[] = {
        {R"({"hasWonPreviousQuiz": true})", 1},
        {R"({"hasWonPreviousQuiz": false})", -1},
        {R"({"hasWonPreviousQuiz": 1})", -1},
        {R"({"hasWonPreviousQuiz": "true"})", -1},
        {R"({})", 0},
    };
    for (const auto& [data, flag] : cases)
        EXPECT_EQ(from(data).getPreviousWinnerFlag(), flag) << data;
}

TEST_F(PvPStatusTest, ScoresWithoutSpoiler)
{
    // `won` is the JSON literal for hasWonPreviousQuiz, the weekly scores are the input, and
    // `user` and `opponent` are the scores expected once the last result is hidden. Hiding takes
    // one point back from whoever won: 3:2 after a win shows 2:2, after a loss 3:1. A score of 0
    // stays 0 instead of going negative.
    struct Case {
        const char* name;
        const char* creator;
        const char* state;
        const char* won;
        int userWeekly, opponentWeekly;
        int user, opponent;
    };
    const Case cases[] = {
        // The opponent's second turn is the player's: the last result would spoil it.
        {"player's second turn, won", "other", "secondPlayerTurn", "true", 3, 2, 2, 2},
        {"player's second turn, lost", "other", "secondPlayerTurn", "false", 3, 2, 3, 1},
        {"player's second turn, won with 0", "other", "secondPlayerTurn", "true", 0, 2, 0, 2},
        {"player's first turn", "me", "init", "true", 3, 2, 3, 2},
        {"opponent's first turn", "other", "init", "false", 3, 2, 3, 1},
        {"waiting for the opponent", "me", "secondPlayerTurn", "false", 3, 2, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `won` is pasted without quotes so that it arrives as a boolean; as the text "true" it
        // would count as a lost quiz.
        std::string json = std::string(R"({"aId": "me", "bId": "o", "quiz": {"createdBy": ")") + c.creator
            + R"(", "currentState": ")" + c.state + R"("}, "hasWonPreviousQuiz": )" + c.won + R"(, "aWeeklyScore": )"
            + std::to_string(c.userWeekly) + R"(, "bWeeklyScore": )" + std::to_string(c.opponentWeekly) + "}";
        PvPStatus status = from(json.c_str());
        EXPECT_EQ(status.getUserScoreWithoutSpoiler(), c.user);
        EXPECT_EQ(status.getOpponentScoreWithoutSpoiler(), c.opponent);
    }
}

TEST_F(PvPStatusTest, NudgeAfterADayOnTheLoopClock)
{
    // The limit is exclusive: at exactly 86400 seconds the opponent can't be nudged and the class
    // is 3, and one second later the nudge opens and the class becomes 2.
    PvPStatus status = from(element("o", "me", "secondPlayerTurn", 1, nowSeconds() - 86400, false));
    EXPECT_FALSE(status.canNudge());
    EXPECT_EQ(status.computePriority(), 3);
    loop.advance(1000);
    EXPECT_TRUE(status.canNudge());
    EXPECT_EQ(status.computePriority(), 2);
    EXPECT_EQ(status.getPriority(), 3); // fixed when the record was built
    // With another creator the second turn belongs to the player, so there is no opponent move to
    // ask for.
    PvPStatus mine = from(element("o", "other", "secondPlayerTurn", 1, 1, false));
    EXPECT_FALSE(mine.canNudge());
}

TEST_F(PvPStatusTest, WhoSeesAChallenge)
{
    // Deleting hides the challenge from the deleter alone; the other side still sees it.
    PvPStatus deleted = from(R"({"quiz": {"createdBy": "me", "currentState": "init"}, "aId": "me", "bId": "o",
        "deleterId": "me"})");
    EXPECT_FALSE(deleted.isShownToUser("me"));
    EXPECT_TRUE(deleted.isShownToUser("o"));
    EXPECT_FALSE(deleted.isOpponentDeleter());
    deleted.setDeleterId("o");
    EXPECT_TRUE(deleted.isOpponentDeleter());

    // A brand-new challenge of the opponent is listed only once it is the player's turn.
    PvPStatus offered = from(element("o", "o", "init", 0, 0, false));
    EXPECT_FALSE(offered.isShownToUser("me"));
    PvPStatus answered = from(element("o", "o", "secondPlayerTurn", 0, 0, false));
    EXPECT_TRUE(answered.isShownToUser("me"));
    PvPStatus created = from(element("o", "me", "secondPlayerTurn", 0, 0, false));
    EXPECT_TRUE(created.isShownToUser("me"));
    // Same creator and state as `offered`, but a global score of 4 shows that the two have played
    // before, so the challenge is no longer brand-new and stays listed.
    PvPStatus old = from(element("o", "o", "init", 4, 0, false));
    EXPECT_TRUE(old.isShownToUser("me"));
}

TEST_F(PvPStatusTest, AnElementWithoutQuizTakesTheLastClassAndIsLeftOutOfTheList)
{
    PvPStatus status = from(R"({"aId": "me", "bId": "o", "opponentName": "Olga"})");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Current PvPStatus has no quiz|"), logged.end());
    EXPECT_EQ(status.getPriority(), 3);
    EXPECT_FALSE(status.getIsUserTurn());
    EXPECT_FALSE(status.canNudge());
    EXPECT_FALSE(status.hasSpoiler());
    // Nothing is asserted about these two calls: getting through them without a quiz is the check.
    status.updateLastNotification(5);
    status.setWaitingState();

    // The first element has no quiz and the second is no object, so both are dropped. An empty
    // quiz object is enough to be kept.
    rt::Value list = rt::JSON::parse(R"([{"aId": "me", "bId": "o"}, 7, {"quiz": {}, "aId": "me", "bId": "p"}])");
    PvPStatus::List built = PvPStatus::createSortedList(list);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->getOpponentId(), std::optional<std::string>("p"));
}

TEST_F(PvPStatusTest, ChallengeListOrder)
{
    // `first` must sort ahead of `second`. The unread counts are kept apart from the elements
    // because they live in the platform store, not in the record's data.
    struct Case {
        const char* name;
        rt::Value first, second;
        int firstUnread, secondUnread;
    };
    double now = nowSeconds();
    // The criteria apply in the order class, online, unread, notification time, and a later one
    // decides only when the earlier ones tie. So a class 0 record that is offline with nothing
    // unread still beats a class 1 record that is online with 5 unread. In the last case 90000
    // seconds exceed a day, which gives class 2 against class 3.
    const Case cases[] = {
        {"more unread first", element("b", "me", "init", 1, 1000, false), element("a", "me", "init", 1, 1000, false), 2,
            0},
        {"older notification first", element("a", "me", "init", 1, 1000, false),
            element("b", "me", "init", 1, 2000, false), 0, 0},
        {"no notification first", element("a", "me", "init", 1, 0, false), element("b", "me", "init", 1, 2000, false),
            0, 0},
        {"online first whatever the unread", element("b", "me", "init", 1, 1000, true),
            element("a", "me", "init", 1, 1000, false), 0, 5},
        {"class 0 before class 1", element("b", "me", "init", 0, 1000, false),
            element("a", "me", "init", 1, 1000, true), 0, 5},
        {"nudge before waiting", element("b", "me", "secondPlayerTurn", 1, now - 90000, false),
            element("a", "me", "secondPlayerTurn", 1, now, true), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the opponents "a" and "b", so each starts from a reset store instead of
        // on top of the previous unread counts.
        brim::Store::resetForTesting();
        auto first = std::make_shared<PvPStatus>();
        first->initWithObject(c.first);
        auto second = std::make_shared<PvPStatus>();
        second->initWithObject(c.second);
        // Filled after the records were built, and the order still reflects it: the count is
        // looked up when needed, not copied at construction.
        storeUnread(*first->getOpponentBrimId(), c.firstUnread);
        storeUnread(*second->getOpponentBrimId(), c.secondUnread);
        EXPECT_LT(PvPStatus::sortOnPriority(*first, *second), 0);
        EXPECT_GT(PvPStatus::sortOnPriority(*second, *first), 0);
        // Handed over in the wrong order, so a sort that did nothing would fail.
        PvPStatus::List list {second, first};
        PvPStatus::sortList(list);
        EXPECT_EQ(list.front(), first);
    }
}

TEST_F(PvPStatusTest, TheOrderIsAStrictWeakOrderForAnyRecords)
{
    // A fixed seed makes the 300 random records repeatable, so a failing triple can be found again
    // by its indexes.
    rt::seedRandom(15);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero and NaN both stand for no notification. NaN is the dangerous one for an order, since it
    // compares false with everything; the last two times fall on either side of the one-day nudge
    // limit.
    const double times[] = {0, nan, 1000, 2000, nowSeconds() - 90000, nowSeconds()};
    const char* states[] = {"init", "secondPlayerTurn", "completed"};
    PvPStatus::List records;
    for (int i = 0; i < 300; ++i) {
        auto pick = [](int n) { return static_cast<int>(rt::random() * n); };
        std::string opponent = "o" + std::to_string(i);
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(
            element(opponent, pick(2) ? "me" : "other", states[pick(3)], pick(2), times[pick(6)], pick(2) == 1));
        // Gives counts from -2 to 2, so negative ones meet zero and positive ones.
        storeUnread(*status->getOpponentBrimId(), pick(5) - 2);
        records.push_back(status);
    }
    auto less = [](const std::shared_ptr<PvPStatus>& a, const std::shared_ptr<PvPStatus>& b) {
        return PvPStatus::sortOnPriority(*a, *b) < 0;
    };
    // Neither before the other. The standard sorts require this relation to be transitive as well
    // as `less`; with an order that breaks the rule their behaviour is undefined.
    auto equivalent = [&](const auto& a, const auto& b) { return !less(a, b) && !less(b, a); };
    const std::size_t n = 60; // every triple of a sample
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_FALSE(less(records[i], records[i]));
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t k = 0; k < n; ++k) {
                const auto& a = records[i];
                const auto& b = records[j];
                const auto& c = records[k];
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c)) << i << " " << j << " " << k;
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    ASSERT_TRUE(equivalent(a, c)) << i << " " << j << " " << k;
                }
            }
        }
    }

    // The reference: the same order as a key, sorted stably.
    auto key = [](const PvPStatus& s) {
        int unread = std::max(s.getUnreadMessageCount(), 0);
        double last = s.getQuiz()->getLastNotification();
        bool set = last != 0 && !std::isnan(last);
        double time = unread > 0 ? 0 : (set ? last : -std::numeric_limits<double>::infinity());
        int hasTime = unread > 0 ? 0 : (set ? 1 : 0);
        return std::make_tuple(s.getPriority(), s.getIsOpponentOnline() ? 0 : 1, -unread, hasTime, time);
    };
    // The lists hold pointers and are compared element by element, so sortList() must also keep
    // tied records in their incoming order, as stable_sort does.
    PvPStatus::List expected = records;
    std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
    PvPStatus::List sorted = records;
    PvPStatus::sortList(sorted);
    EXPECT_EQ(sorted, expected);
}

TEST_F(PvPStatusTest, BreakTieCountsNegativeUnreadAsNone)
{
    // Once cyclic: -2 before 1 before 2 before -2.
    EXPECT_EQ(PvPStatus::breakTie(-2, 1, 5, 6), 1);
    EXPECT_EQ(PvPStatus::breakTie(1, 2, 5, 6), 1);
    EXPECT_EQ(PvPStatus::breakTie(-2, 2, 5, 6), 2);
    EXPECT_LT(PvPStatus::breakTie(-2, -1, 5, 6), 0); // both none: by time
    // With no unread on either side, a NaN time counts as no notification and goes ahead of the
    // time 6.
    EXPECT_EQ(PvPStatus::breakTie(0, 0, std::nan(""), 6), -1);
}

TEST_F(PvPStatusTest, DeclinedFacebookNudgeIsRememberedAcrossRestarts)
{
    PvPStatus status;
    status.initWithOpponentData(rt::Value::object({{"opponentId", "o-1"}, {"opponentFuid", "fb-1"}}), true);
    EXPECT_TRUE(status.nudgeWithFacebook());
    status.rememberDontSendInvite();
    EXPECT_FALSE(status.nudgeWithFacebook());
    // A new manager works on the same test directory, as after a restart, so the answer has to
    // come from the file.
    game.storage = std::make_shared<brim::StorageManager>();
    EXPECT_FALSE(status.nudgeWithFacebook());
    EXPECT_TRUE(
        game.storage->loadObject("PvPs.file").deepEquals(rt::JSON::parse(R"({"o-1": {"fbNotifDisabled": true}})")));

    // A nudge needs both the flag passed as true and a Facebook id: this record lacks the first,
    // the next one the second.
    PvPStatus stranger;
    stranger.initWithOpponentData(rt::Value::object({{"opponentId", "o-2"}, {"opponentFuid", "fb-2"}}), false);
    EXPECT_FALSE(stranger.nudgeWithFacebook());
    PvPStatus noFacebook;
    noFacebook.initWithOpponentData(rt::Value::object({{"opponentId", "o-3"}}), true);
    EXPECT_FALSE(noFacebook.nudgeWithFacebook());
}

TEST_F(PvPStatusTest, ACorruptChallengeFileCountsAsEmptyAndIsRewrittenWhole)
{
    PvPStatus status;
    status.initWithOpponentData(rt::Value::object({{"opponentId", "o-1"}, {"opponentFuid", "fb-1"}}), true);
    {
        // Bytes that can't be read back as a stored object. Reading must treat them as an empty
        // file, which means no refusal is known and the nudge is offered again.
        std::ofstream out(game.storage->resolvePath("PvPs.file").nativePath(), std::ios::binary);
        out << "\x0a\x0b garbage";
    }
    EXPECT_TRUE(status.nudgeWithFacebook());
    // rfind with position 0 tests for a prefix, so the detail after the bar is left open.
    EXPECT_EQ(logged.back().rfind("Can't read pvp local|", 0), 0u);
    logged.clear();
    // Remembering reads the file first to keep other entries, so it meets the same bad content,
    // logs under its own title and then writes a new file.
    status.rememberDontSendInvite();
    EXPECT_EQ(logged.back().rfind("Can't update pvp local|", 0), 0u);
    EXPECT_FALSE(status.nudgeWithFacebook());

    // This file is readable but holds an array instead of a map of opponents. It is handled like
    // the garbage: one warning on reading, then replaced as a whole.
    game.storage->storeObject("PvPs.file", rt::Value::array({1, 2}));
    logged.clear();
    EXPECT_TRUE(status.nudgeWithFacebook());
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("Can't read pvp local|", 0), 0u);
    status.rememberDontSendInvite();
    EXPECT_EQ(logged.back().rfind("Can't update pvp local|", 0), 0u);
    EXPECT_TRUE(
        game.storage->loadObject("PvPs.file").deepEquals(rt::JSON::parse(R"({"o-1": {"fbNotifDisabled": true}})")));

    // Damage limited to one entry stays limited: "yes" is no object and counts as no refusal, and
    // the update replaces it while the entry of "o-9" survives.
    game.storage->storeObject("PvPs.file", rt::JSON::parse(R"({"o-1": "yes", "o-9": {"fbNotifDisabled": true}})"));
    EXPECT_TRUE(status.nudgeWithFacebook());
    status.rememberDontSendInvite();
    EXPECT_FALSE(status.nudgeWithFacebook());
    EXPECT_TRUE(
        game.storage->loadObject("PvPs.file")
            .deepEquals(rt::JSON::parse(R"({"o-1": {"fbNotifDisabled": true}, "o-9": {"fbNotifDisabled": true}})")));
}

TEST_F(PvPStatusTest, MaxDisplayedChallenges)
{
    EXPECT_EQ(PvPStatus::getMaxDisplayedChallenges(), 30);
    GameConstants::isPremium = true;
    EXPECT_EQ(PvPStatus::getMaxDisplayedChallenges(), 50);
    // VIP outranks premium: both are set here and the limit is 100, not 50.
    game.vip = true;
    EXPECT_EQ(PvPStatus::getMaxDisplayedChallenges(), 100);
}

} // namespace
} // namespace brimble
