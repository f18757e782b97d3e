/*
 * Drives LiveEventService through a BBLiveManager and compares stored events, the player's data
 * and returned values with fixed expectations. The fixture logs a live user in, so the mode is
 * enabled before a test body starts. The tests then mostly hand JSON replies straight to the
 * processing methods, without a server round trip, and read the effects back from the model store,
 * the ticket service or the recorded tracking events. The order of replies inside a test matters,
 * because later steps build on the levels, ranks and events that earlier ones left behind.
 */
#include "live/logic/service/LiveEventService.h"

#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/LoginService.h"
#include "live/BBLiveManager.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "live/logic/model/MyLiveEventData.h"
#include "live/logic/service/LiveEventTracking.h"
#include "live/logic/service/TicketService.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class LiveEventServiceTest : public testing::LiveTest {
protected:
    // The manager's member initializer runs before this body, so the pointer is usable here
    // although it is declared last. The flag has to be set before the login is dispatched, because
    // a later change would not be seen by that login.
    LiveEventServiceTest()
    {
        manager->init();
        user->addFlag("isLiveUser", true);
        brim::LoginService::instance().loggedIn->dispatch(brim::Brim::me()); // reads the flags: enabled
    }
    LiveEventService& service() { return *manager->liveEventService(); }
    // Null means that the store no longer holds the event, which is how the tests tell a released
    // event from a kept one.
    std::shared_ptr<LiveEvent> event(const std::string& id) { return brim::Brim::store().getModel<LiveEvent>(id); }

    std::shared_ptr<BBLiveManager> manager {std::make_shared<BBLiveManager>()};
};

// With the mode off, the three requests must fail through the future's error callback and the
// number of platform calls must not change. The event is stored first, so the empty cached list at
// the end comes from the disabled mode and not from an empty store.
TEST_F(LiveEventServiceTest, NothingIsSentWhileTheModeIsDisabled)
{
    brim::LoginService::instance().loggedOut->dispatch();
    ASSERT_FALSE(manager->isEnabled());
    const auto before = brim::BrimServerRequest::currentCalls().size();
    auto ev = storedEvent("e1", -10, 100, 200);
    std::vector<std::string> errors;
    service().getLiveEvents()->onError([&](const Failure& f) { errors.push_back(f.toString()); });
    service().getQuiz(ev, "p", std::nullopt)->onError([&](const Failure& f) { errors.push_back(f.toString()); });
    service().getLeaderboard(ev)->onError([&](const Failure& f) { errors.push_back(f.toString()); });
    EXPECT_EQ(errors, (std::vector<std::string> {"NOT_LIVE_USER", "NOT_LIVE_USER", "NOT_LIVE_USER"}));
    EXPECT_EQ(brim::BrimServerRequest::currentCalls().size(), before);
    EXPECT_TRUE(service().getCachedLiveEvents().empty());
}

// One reply meets three stored events: "old" is over and owes nothing, so it leaves the store;
// "owed" is just as old but survives because its reward is unclaimed; "e1" is in the reply and
// must be updated in place.
TEST_F(LiveEventServiceTest, AnEventListReplyUpdatesTheStoreWithItsGuardsAndOneRelease)
{
    auto old = storedEvent("old", -1000, -500, -400);
    auto owed = storedEvent("owed", -1000, -500, -400);
    owed->_shouldClaimReward = true;
    auto kept = storedEvent("e1", -10, 1000, 1300);
    kept->_myRank = 3;
    kept->_numPlayers = 12;
    int updates = 0;
    kept->updated()->add([&] { ++updates; });
    // The rank of -1 and the player count of 0 stand for values the reply does not know, so they
    // must not overwrite 3 and 12. The entry with the empty key has no usable id and yields no
    // event, which leaves one event in the result.
    auto events = service().processLiveEvents(json(R"({"event":{
        "e1":{"myRank":-1,"numPlayers":0,"endTime":1000,"name":"One","rewards":[
            {"fromRank":1,"toRank":1,"coins":100,"badges":["rock"]},{"fromRank":1,"toRank":3,"badges":["jazz"]}]},
        "":{"name":"nameless"}},
        "tickets":{"balance":3,"max":5,"refillPeriod":600,"lastUpdatedTime":1,"costToRefill":100}})"));
    ASSERT_EQ(events.size(), 1u);
    // Pointer equality matters here: holders of the shared event, such as listeners on its updated
    // signal, keep seeing the same object.
    EXPECT_EQ(events[0], kept);
    EXPECT_EQ(kept->completeTime(), 1300);
    EXPECT_EQ(kept->myRank(), 3);
    EXPECT_EQ(kept->numPlayers(), 12);
    // Both ranges name a badge, and the tournament shows the second one's.
    EXPECT_EQ(*kept->badgeId(), "jazz");
    EXPECT_EQ(updates, 1); // the whole reply, announced once
    EXPECT_EQ(event("old"), nullptr);
    EXPECT_EQ(event("owed"), owed);
    EXPECT_EQ(manager->ticketService()->maxRegenTickets(), 5);

    // A reply without events keeps the cache.
    service().processLiveEvents(json(R"({"shop":{}})"));
    // A reply without an event map says nothing about which tournaments exist, so it must not
    // release those missing from it, unlike the first reply, which released "old".
    EXPECT_EQ(event("e1"), kept);
    EXPECT_EQ(event("owed"), owed);
}

// Follows a reward from announcement to claim. The reward for the next level is remembered while
// the player is at level 4, handed over when level 5 arrives, and replaced by the one announced
// for level 6.
TEST_F(LiveEventServiceTest, ALevelReachedHandsOverItsAnnouncedRewardOnce)
{
    int heard = 0;
    service().gotLevelReward.add([&](const std::shared_ptr<LevelRewardData>&) { ++heard; });
    service().processLevelAndXP(json(R"({"level":4,"nextLevelReward":{"coins":100,"tickets":2}})"));
    EXPECT_EQ(heard, 0); // the first experience ever announces nothing
    service().processLevelAndXP(json(R"({"level":4,"nextLevelReward":{"coins":999}})"));
    // The second reply repeats level 4, so the reward announced first stays: 100 coins, not 999.
    EXPECT_EQ(service().getMyLiveEventData()->nextLevelReward()->coins, 100);
    service().processLevelAndXP(
        json(R"({"level":5,"levelProgress":0.5,"xpToNextLevel":40,"nextLevelReward":{"powerUps":1}})"));
    EXPECT_EQ(heard, 1);
    auto reward = service().claimLevelReward();
    ASSERT_NE(reward, nullptr);
    // The pending reward carries the level just reached with the contents announced earlier, while
    // the powerUps of the latest reply belong to level 6.
    EXPECT_EQ(reward->level, 5);
    EXPECT_EQ(reward->coins, 100);
    EXPECT_EQ(reward->tickets, 2);
    // Claiming empties the slot, so the same reward cannot be shown twice.
    EXPECT_EQ(service().claimLevelReward(), nullptr);
    auto mine = service().getMyLiveEventData();
    EXPECT_EQ(mine->nextLevelReward()->level, 6);
    EXPECT_EQ(mine->nextLevelXP(), 40);
    EXPECT_EQ(mine->currentProgress(), 0.5);
}

// Going from level 1 to level 2 leaves a reward pending, and the shop reply stores two prices.
// Both must be gone after the logout, or the next account would inherit them.
TEST_F(LiveEventServiceTest, LogoutDropsThePendingRewardAndThePrices)
{
    service().processLiveEvents(json(R"({"event":{},"shop":{"doubleDown":{"cost":1,"resource":"powerUps"},
        "xpBoost":{"cost":50,"resource":"coins"}}})"));
    service().processLevelAndXP(json(R"({"level":1,"nextLevelReward":{"coins":10}})"));
    service().processLevelAndXP(json(R"({"level":2})"));
    ASSERT_EQ(service().getPregamePowerups().size(), 2u);
    EXPECT_EQ(service().getPregamePowerup("xpBoost")->cost(), 50);
    brim::LoginService::instance().loggedOut->dispatch();
    EXPECT_TRUE(service().getPregamePowerups().empty());
    EXPECT_EQ(service().claimLevelReward(), nullptr);
    EXPECT_EQ(manager->ticketService()->numTickets(), -1);
}

// Question 3 has no songUrl and is dropped, so every later question moves down by one. The
// opponents' recorded answers must shift in the same way, or their times would be matched to the
// wrong questions.
TEST_F(LiveEventServiceTest, RoundsDropSamplelessQuestionsFromTheOpponentsToo)
{
    platformUser("bot1", "Bot One");
    std::string questions = "[";
    for (int i = 0; i < 10; ++i) {
        // Puts a comma before each element but the first, to keep the array valid JSON.
        questions += i ? "," : "";
        const std::string id = "s" + std::to_string(i);
        if (i == 3)
            questions += R"({"type":"Song","correctAnswer":{"label":"L3","songId":"s3"},"wrongAnswers":[]})";
        else
            questions += R"({"type":"Artist","correctAnswer":{"label":"L)" + std::to_string(i) + R"(","songId":")" + id
                + R"(","songUrl":")" + id + R"(.mp3","songUrls":{"m4aUrl":"x.m4a"}},"wrongAnswers":[{"label":"w"}]})";
    }
    questions += "]";
    std::string answers = "[";
    for (int i = 0; i < 10; ++i)
        answers += std::string(i ? "," : "") + R"({"isRight":true,"time":)" + std::to_string(1000 + i * 100) + "}";
    answers += "]";
    auto parsed = LiveEventService::processQuestions(json(questions));
    EXPECT_EQ(parsed.list.size(), 9u);
    // The index refers to the reply's list and not to the shortened one, since the opponents'
    // answers are still numbered by the reply.
    EXPECT_EQ(parsed.dropped, (std::set<std::size_t> {3}));
    EXPECT_EQ(parsed.list[3]->correctAnswer()->songId(), "s4");
    // The single songUrl is merged into the songUrls map, so the sample and its m4a variant are
    // read from one place.
    EXPECT_EQ(parsed.list[0]->correctAnswer()->songUrls().get("songUrl").toString(), "s0.mp3");
    EXPECT_EQ(parsed.list[0]->correctAnswer()->songUrls().get("m4aUrl").toString(), "x.m4a");

    auto opponents = LiveEventService::processOpponents(
        json(R"({"bot1":{"brimbleId":"b1","quizMods":["doubleDown"],"answers":)" + answers + R"(},
            "ghost":{"brimbleId":"g","answers":[]},
            "me":{"brimbleId":"g-me","answers":[]}})"),
        parsed.dropped);
    ASSERT_EQ(opponents.size(), 1u); // not cached: left out; the player's own id: left out
    ASSERT_EQ(opponents[0]->answers().size(), 9u);
    // Answer i was recorded with 1000 + i * 100 ms. After index 3 is removed, slot 3 holds the
    // former index 4, hence 1400.
    EXPECT_EQ(opponents[0]->getAnswer(3)->time, 1400); // the 5th recorded answer, now on the 4th question
    EXPECT_EQ(opponents[0]->getAnswer(0)->score, 142); // computed with double-down
}

// An unusable answer becomes a null slot instead of being removed, so the six entries stay aligned
// with the questions. Missing, negative and textual times are all unusable. A negative score,
// however, only loses the score: it is computed again from the time.
TEST_F(LiveEventServiceTest, RecordedAnswersWithoutAUsableTimeAreNoAnswersAndBadScoresAreComputed)
{
    platformUser("bot1", "Bot One");
    auto opponents = LiveEventService::processOpponents(json(R"({"bot1":{"answers":[
        {"isRight":true,"time":1000,"score":77},
        {"isRight":true},
        {"isRight":true,"time":-5},
        {"isRight":true,"time":"fast"},
        {"isRight":true,"time":1000,"score":-3},
        {"isRight":false,"time":600,"powerUps":["freeze"]}]}})"),
        {});
    ASSERT_EQ(opponents.size(), 1u);
    const auto& a = opponents[0]->answers();
    ASSERT_EQ(a.size(), 6u);
    // A valid recorded score is taken as it is, although the same answer time of 1000 would
    // compute to 95, as in slot 4.
    EXPECT_EQ(a[0]->score, 77);
    EXPECT_EQ(a[1], nullptr);
    EXPECT_EQ(a[2], nullptr);
    EXPECT_EQ(a[3], nullptr);
    EXPECT_EQ(a[4]->score, 95);
    EXPECT_EQ(a[5]->score, 99); // a wrong answer still carries its points
    EXPECT_EQ(*a[5]->powerups, (std::vector<std::string> {"freeze"}));
    // The reply has no brimbleId for this opponent, which gives an empty optional rather than an
    // empty text.
    EXPECT_FALSE(opponents[0]->brimbleId().has_value());
}

// Builds a board from the reply and the users already cached. "nobody" has the highest score but
// no cached user, so it is left out before ranks are given and the next player still gets rank 1.
TEST_F(LiveEventServiceTest, TheBoardRanksWithTiesAndKeepsThePlayerWithTheOwnBadge)
{
    auto ev = storedEvent("e1", -10, 100, 400);
    platformUser("a", "zed");
    platformUser("b", "Bob");
    platformUser("c", "alice");
    // Gives the player an own badge first, so that the test can tell it from the "pop" badge which
    // the board reply lists for "me".
    service().processBadges(json(R"({"rock":{"timesEarned":2,"lastUpdatedTime":50}})"));
    auto entries = service().processLeaderboardWithCachedUsers(json(R"({"event":{"e1":{"users":{
        "a":{"score":90,"brimbleId":"ga","level":3},
        "b":{"score":80,"brimbleId":"gb","displayBadge":{"pop":true},"timesEarned":4,"lastUpdatedTime":9},
        "c":{"score":80,"brimbleId":"gc"},
        "me":{"score":70,"brimbleId":"g-me","displayBadge":{"pop":true}},
        "nobody":{"score":100}}}}})"));
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::string> order;
    std::vector<int> ranks;
    for (const auto& e : entries) {
        order.push_back(e->user->id());
        ranks.push_back(e->rank);
    }
    // The two scores of 80 are ordered by display name without regard to case: "alice" (c) comes
    // before "Bob" (b).
    EXPECT_EQ(order, (std::vector<std::string> {"a", "c", "b", "me"}));
    // Equal scores share a rank and the following rank is skipped: 90, 80, 80, 70 gives 1, 2, 2,
    // 4.
    EXPECT_EQ(ranks, (std::vector<int> {1, 2, 2, 4}));
    EXPECT_EQ(entries[0]->level, 3);
    // An entry without a level reports -1, so a missing level stays distinct from a real one.
    EXPECT_EQ(entries[1]->level, -1);
    EXPECT_EQ(*entries[2]->badge->genreId(), "pop");
    EXPECT_EQ(entries[2]->badge->timesEarned(), 4);
    EXPECT_EQ(*entries[3]->badge->genreId(), "rock");
    EXPECT_EQ(entries[3]->user, brim::Brim::me());
    EXPECT_EQ(ev->leaderboardEntries().size(), 4u);
    // The board is written to the model database with the event.
    EXPECT_EQ(std::count(database->inserted.begin(), database->inserted.end(), "e1"), 1);

    // An empty user map returns an empty list but leaves the event's stored board of four entries
    // alone.
    auto empty = service().processLeaderboardWithCachedUsers(json(R"({"event":{"e1":{"users":{}}}})"));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(ev->leaderboardEntries().size(), 4u);
}

// A rank collects every range that contains it. Rank 1 lies in 1-1 and 1-3, so it earns 100 + 50
// coins and one ticket; rank 2 lies in 1-3 alone and earns 50; rank 4 lies in none and gets null
// instead of an empty result.
TEST_F(LiveEventServiceTest, RanksEarnTheSumOfTheirRangesAndTheTournamentsBadge)
{
    auto ev = storedEvent("e1", -1000, -500, -400);
    service().processLiveEvents(json(R"({"event":{"e1":{"completeTime":1,"rewards":[
        {"fromRank":1,"toRank":1,"coins":100,"badges":["g1"]},{"fromRank":1,"toRank":3,"coins":50,"tickets":1},
        {"fromRank":7,"toRank":7,"badges":["g1"]}]}}})"));
    auto first = service().getRewardResultForEvent(ev, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->coins, 150);
    EXPECT_EQ(first->tickets, 1);
    ASSERT_NE(first->badge, nullptr);
    EXPECT_EQ(*first->badge->genreId(), "g1");
    EXPECT_EQ(first->badge->timesEarned(), 1);
    auto second = service().getRewardResultForEvent(ev, 2);
    EXPECT_EQ(second->coins, 50);
    EXPECT_EQ(second->badge, nullptr);
    EXPECT_EQ(service().getRewardResultForEvent(ev, 4), nullptr);
    EXPECT_NE(service().getRewardResultForEvent(ev, 7), nullptr); // a badge alone is a reward

    // Rank 5 earns nothing, and the event stays in the store. Rank 2 earns a reward: with
    // setClaimed false the event is marked as still owing it, yet it leaves the store. The test's
    // own pointer keeps the object alive for the checks.
    ev->_myRank = 5;
    EXPECT_EQ(service().getMyRewardResultForEvent(ev), nullptr);
    EXPECT_EQ(event("e1"), ev);
    ev->_myRank = 2;
    auto mine = service().getMyRewardResultForEvent(ev, false);
    EXPECT_EQ(mine->coins, 50);
    EXPECT_TRUE(ev->shouldClaimReward());
    EXPECT_EQ(event("e1"), nullptr);
}

// A finish reply may carry other tournaments, and those must not touch the quiz's own event. The
// player's coins and power-ups are applied either way.
TEST_F(LiveEventServiceTest, AFinishReplyUpdatesOnlyItsOwnTournament)
{
    auto ev = storedEvent("e1", -10, 100, 400);
    ev->_myRank = 4;
    auto quiz = std::make_shared<LiveEventQuiz>("q", ev, "p", std::vector<std::shared_ptr<LivePlayerQuizAnswers>> {},
        std::vector<std::shared_ptr<LiveEventQuestion>> {}, std::vector<std::string> {});
    service().finishQuizSucceeded(quiz, json(R"({"coins":77,"powerUps":3,"event":{"other":{"myRank":1}}})"));
    EXPECT_EQ(ev->myRank(), 4);
    EXPECT_EQ(user->cash(), 77);
    EXPECT_EQ(user->powerups(), 3);
    service().finishQuizSucceeded(quiz, json(R"({"event":{"e1":{"myRank":-1,"numPlayers":9}}})"));
    // Here -1 does replace the known rank of 4, in contrast to the event list reply, where a
    // stored rank survives it.
    EXPECT_EQ(ev->myRank(), -1);
    EXPECT_EQ(ev->numPlayers(), 9);
}

// The samples hold duplicates, names that differ only by case, an empty name and missing times,
// since these are where a comparison can contradict itself and make a sort undefined.
TEST_F(LiveEventServiceTest, TheOrdersAreTotalAndKeepTheVisibleOrder)
{
    std::vector<std::string> names {"b", "B", "a", "a", "", "Ab"};
    testing::expectStrictWeakOrder(
        names, [](const auto& a, const auto& b) { return LiveEventService::sortAlpha(a, b); });

    // Read once, so that all start and end times are offsets from the same moment.
    const double now = LiveEvent::nowSeconds();
    auto make = [&](const char* id, const char* name, double start, double end, double complete) {
        auto e = std::make_shared<LiveEvent>(id);
        e->_name = name;
        e->_startTime = start;
        e->_endTime = end;
        e->_completeTime = complete;
        return e;
    };
    std::vector<std::shared_ptr<LiveEvent>> events {make("w", "W", now - 100, now - 10, now + 100),
        make("c", "C", now - 100, now - 20, now - 5), make("r1", "run", now - 10, now + 50, NAN),
        make("r2", "Run", now - 10, now + 50, NAN), make("r3", "run", now - 10, now + 50, NAN),
        make("f1", "F", now + 10, now + 100, NAN), make("f2", "f", now + 10, now + 100, NAN),
        make("n", "N", NAN, NAN, NAN), make("fn", "x", now + 5, NAN, NAN)};
    testing::expectStrictWeakOrder(
        events, [](const auto& a, const auto& b) { return LiveEventService::sortLiveEvents(*a, *b); });
    auto sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return LiveEventService::sortLiveEvents(*a, *b) < 0; });
    std::vector<std::string> ids;
    for (const auto& e : sorted)
        ids.push_back(e->id());
    // "c" ended before "w". The three running events end together, so the names decide: "Run"
    // sorts before "run", and the ids order r1 and r3. "n" has no times and closes the running
    // group. "fn" starts at +5, ahead of f1 and f2 at +10, which again differ only by case.
    EXPECT_EQ(ids, (std::vector<std::string> {"c", "w", "r2", "r1", "r3", "n", "fn", "f1", "f2"}));

    platformUser("u1", "Kim");
    platformUser("u2", "kim");
    std::vector<std::shared_ptr<LeaderboardEntry>> entries;
    // Game ids are built from user id and score, so both {"u1", 5} rows become "u15" and must
    // compare as equal, while "u25" ties on score and differs from them only by later keys.
    for (auto [id, score] : std::vector<std::pair<const char*, int>> {{"u1", 5}, {"u2", 5}, {"u1", 5}, {"u2", 7}})
        entries.push_back(std::make_shared<LeaderboardEntry>(brim::Brim::userService().getCachedUserById(id),
            std::string(id) + std::to_string(score), score, 1, nullptr));
    testing::expectStrictWeakOrder(
        entries, [](const auto& a, const auto& b) { return LiveEventService::sortByScore(*a, *b); });
}

// The first result holds coins, an XP bonus and a badge, so three events are sent. The second
// holds nothing and sends none. The texts are compared whole, so the order of the keys counts too.
TEST_F(LiveEventServiceTest, ARewardIsTrackedOncePerKindItHolds)
{
    auto ev = storedEvent("e1", -1000, -500, -400);
    ev->_myRank = 2;
    LiveEventRewardResult result(ev, 100, 0, 0, 3, 0, std::make_shared<LiveEventBadge>("g1", 2, 0));
    LiveEventTracking::collectReward(result);
    LiveEventTracking::collectReward(LiveEventRewardResult(ev, 0, 0, 0, 0, 0, nullptr));
    std::vector<std::string> sent;
    for (const auto& e : tracked("liveEventsCollectReward"))
        sent.push_back(rt::JSON::stringify(e.data));
    EXPECT_EQ(sent,
        (std::vector<std::string> {R"({"tournamentId":"e1","resource":"coins","amount":100,"leaderboardRank":2})",
            R"({"tournamentId":"e1","resource":"xpBonus","amount":3,"leaderboardRank":2})",
            R"({"tournamentId":"e1","resource":"badge","amount":2,"leaderboardRank":2})"}));
}

} // namespace
} // namespace brimble
