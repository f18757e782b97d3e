// What the game server keeps of the rounds two players send and what it answers them: who wins a
// tie, the coins and badges a round pays, the best score of the week, and the end of a week (the
// summary it makes due and the power-ups it gives), on the servers' settable clock.
#include "AppTest.h"
#include "Clock.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// Sunday 2014-06-01 12:00 UTC: the week ends at midnight.
constexpr double SUNDAY_NOON = 1401624000.0;

class GameResultsTest : public devserver::testing::AppTest {
protected:
    GameResultsTest()
        : AppTest("devserver-results")
    {
    }
    void SetUp() override
    {
        AppTest::SetUp();
        devserver::setClock(SUNDAY_NOON);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        devserver::setClock(std::nullopt);
    }

    // Every answer right, each after `ms`.
    static std::string answers(const json& quiz, int ms)
    {
        json out = json::array();
        for (const auto& q : quiz["questions"])
            out.push_back(json {{"answerTime", ms}, {"answerIndex", q["answerIndex"]}, {"usedPowerUp", false}});
        return out.dump();
    }
    // `who` plays the turn that waits for them against `other` (starting a round on playlist 2 when
    // it is theirs to start); the finish reply.
    json play(const Player& who, const Player& other, int ms) const
    {
        json quiz = call(who, "/quiz/get/", {{"opponentId", other.id}, {"genreId", "2"}});
        EXPECT_FALSE(quiz.contains("error")) << quiz.dump();
        json finished = call(who, "/quiz/finish/", {{"opponentId", other.id}, {"answers", answers(quiz["quiz"], ms)}});
        EXPECT_FALSE(finished.contains("error")) << finished.dump();
        return finished;
    }
    json user(const Player& who) const { return call(who, "/user/data/")["user"]; }
    // The pairing with `other` as `who`'s payload lists it.
    json pairing(const Player& who, const Player& other) const
    {
        const json pvp = call(who, "/user/data/")["pvp"];
        for (const auto& entry : pvp)
            if (entry["aId"] == other.id || entry["bId"] == other.id)
                return entry;
        return nullptr;
    }
    static json weekly(const json& entry, const Player& who, const char* kind = "WeeklyScore")
    {
        return entry[std::string(entry["aId"] == who.id ? "a" : "b") + kind];
    }
};

// Both players answer alike: the round ends in a tie, which goes to the round's creator (the one
// who ends it sees it lost), so its creator's weekly count rolls on and the other is paid for a
// loss; the first round sent also gives the first badge, at level 0 ("I").
TEST_F(GameResultsTest, ATieGoesToTheRoundsCreatorAndTheFirstBadgeIsLevelZero)
{
    const Player ann = player("ann"), bob = player("bob");
    json first = play(ann, bob, 1500);
    ASSERT_EQ(first["newAchievements"].size(), 1u) << first.dump();
    EXPECT_EQ(first["newAchievements"][0]["level"], 0) << "the first tier, shown as I";
    EXPECT_EQ(call(ann, "/achievement/progress/")["achievements"][0]["level"], 0);

    const int64_t bobCash = user(bob)["cash"].get<int64_t>();
    json ended = play(bob, ann, 1500);
    EXPECT_EQ(ended["cash"].get<int64_t>(), bobCash + 5 * 2 + 1) << "five right answers and a round not won";

    json annSide = pairing(ann, bob), bobSide = pairing(bob, ann);
    EXPECT_EQ(annSide["hasWonPreviousQuiz"], true);
    EXPECT_EQ(bobSide["hasWonPreviousQuiz"], false);
    EXPECT_EQ(weekly(annSide, ann), 1);
    EXPECT_EQ(weekly(annSide, bob), 0);
    EXPECT_EQ(weekly(bobSide, ann), 1);

    // Two rounds sent: the badge is earned, and the profile shows it so too.
    json badge = call(bob, "/achievement/progress/")["achievements"][0];
    EXPECT_EQ(badge["progress"], 1);
    EXPECT_EQ(badge["completed"], true);
    play(bob, ann, 1500);
    badge = call(bob, "/achievement/progress/")["achievements"][0];
    EXPECT_EQ(badge["progress"], 2);
    json profile = call(bob, "/user/profile/details/", {{"profileId", bob.id}})["data"];
    EXPECT_EQ(profile["achievements"][0]["completed"], true);
}

// Each round sent keeps the player's best score of the week when it beats it; a lower one leaves it.
TEST_F(GameResultsTest, TheBestScoreOfTheWeekFollowsTheRoundsSent)
{
    const Player ann = player("ann"), bob = player("bob");
    EXPECT_EQ(user(ann)["bestWeeklyScore"], 0);
    play(ann, bob, 1200);
    const int64_t best = user(ann)["bestWeeklyScore"].get<int64_t>();
    EXPECT_GT(best, 0);
    play(bob, ann, 1200);
    play(bob, ann, 1200);
    play(ann, bob, 9000);
    EXPECT_EQ(user(ann)["bestWeeklyScore"], best) << "a slower round scores less";
    EXPECT_EQ(user(bob)["bestWeeklyScore"], best) << "the same answers score the same";
}

// At the week's end each player who had rounds that week finds the summary due and a power-up per
// opponent beaten or tied, once; the best score starts again; a player without rounds finds nothing.
TEST_F(GameResultsTest, TheEndOfTheWeekMakesTheSummaryDueAndPaysItsPowerUps)
{
    const Player ann = player("ann"), bob = player("bob"), cy = player("cy"), dee = player("dee");
    play(ann, bob, 1200);
    play(bob, ann, 4000); // ann beats bob
    play(cy, ann, 1200);
    play(ann, cy, 4000); // cy beats ann
    const json before = user(ann);
    const int64_t bobPowerUps = user(bob)["powerups"].get<int64_t>();
    const int64_t deePowerUps = user(dee)["powerups"].get<int64_t>();
    EXPECT_FALSE(before["flags"].contains("weeklyResetShouldShow")) << "not before the week ends";

    devserver::setClock(SUNDAY_NOON + 13 * 3600);
    json after = user(ann);
    EXPECT_EQ(after["flags"]["weeklyResetShouldShow"], true);
    EXPECT_EQ(after["powerups"], before["powerups"].get<int64_t>() + 1) << "bob beaten, cy not";
    EXPECT_EQ(after["bestWeeklyScore"], 0);
    json entry = pairing(ann, bob);
    EXPECT_EQ(weekly(entry, ann, "PreviousWeeklyScore"), 1);
    EXPECT_EQ(weekly(entry, ann), 0);
    EXPECT_EQ(user(ann)["powerups"], after["powerups"]) << "paid once";

    json lost = user(bob);
    EXPECT_EQ(lost["flags"]["weeklyResetShouldShow"], true);
    EXPECT_EQ(lost["powerups"], bobPowerUps);
    json idle = user(dee);
    EXPECT_FALSE(idle["flags"].contains("weeklyResetShouldShow"));
    EXPECT_EQ(idle["powerups"], deePowerUps);

    // Seen, the flag goes, and the same week does not bring it back.
    call(ann, "/user/flags/delete/", {{"flags", R"(["weeklyResetShouldShow"])"}});
    EXPECT_FALSE(user(ann)["flags"].contains("weeklyResetShouldShow"));
}

} // namespace
