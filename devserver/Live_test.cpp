// The live tournaments of the platform service, with an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Database.h"
#include "GamePlayers.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using devserver::App;
using nlohmann::json;

// Drives a running App over HTTP from two sides: control() seeds and inspects state through the
// control address, and live() calls the platform service as a player would. A test first assigns
// token from player() and seeds an event, since live() signs its calls with that token. Both
// callers return the parsed reply, so a refusal shows up as an "error" or "reason" field under
// status 200, not as a failed call.
class LiveTest : public devserver::testing::AppTest {
protected:
    LiveTest()
        : AppTest("devserver-live")
    {
    }
    // Any method other than "GET" is sent as a POST, and a GET ignores the body. A missing reply
    // throws, because gtest's ASSERT macros can't be used in a function that returns a value; a
    // wrong status only records a failure and goes on to the parse.
    json control(const std::string& method, const std::string& path, const json& body = json::object()) const
    {
        auto c = client(app->controlUrl());
        auto result = method == "GET" ? c.Get(path) : c.Post(path, body.dump(), "application/json");
        if (!result)
            throw std::runtime_error("no reply from control " + path);
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }
    // The form is taken by value, so adding the two common fields leaves the caller's copy, such
    // as a row of a test table, unchanged. An empty token argument means the fixture's current
    // player.
    json live(const std::string& path, httplib::Params form, const std::string& token = "") const
    {
        form.emplace("authToken", token.empty() ? this->token : token);
        form.emplace("apiVersion", "1.3.0");
        auto result = client(app->service("platform")->url()).Post("/api" + path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path;
        return json::parse(result->body);
    }
    // A platform account with its game record (coins, power-ups, flags).
    std::string player(const json& record, const std::string& userId)
    {
        json seeded = control("POST", "/users", {{"userId", userId}, {"username", userId}});
        devserver::GamePlayers players(app->database());
        std::string gameId = players.ensure(userId, record);
        return seeded["authToken"].get<std::string>();
    }
    // An event running now with two bots on "p1".
    json seedEvent(const json& extra = json::object())
    {
        // json::array marks the lists explicitly, since nlohmann turns a brace list of
        // string-first pairs into an object, as it does for "playlists". A negative startIn places
        // the start in the past.
        json body = {{"id", "ev"}, {"name", "Tour"}, {"startIn", -10}, {"endIn", 3600}, {"playlists", {{"p1", "Pop"}}},
            {"rewards", json::array({{{"fromRank", 1}, {"toRank", 1}, {"coins", 100}}})},
            {"bots",
                json::array({{{"name", "Bot A"}, {"answers", json::array({{{"isRight", true}, {"time", 1000}}})}},
                    {{"name", "Bot B"}, {"answers", json::array({{{"isRight", false}, {"time", 2000}}})}}})}};
        // Replaces whole top-level keys and merges nothing: passing "bots" drops both default
        // bots.
        for (auto& [key, value] : extra.items())
            body[key] = value;
        return control("POST", "/live/events", body);
    }
    // Builds n identical right answers as text, each claiming a score of 999. The extra text goes
    // in before the closing brace, so it must start with a comma; if it repeats "powerups", the
    // parser keeps the later value over the null.
    static std::string answers(int n, double time, const std::string& extra = "")
    {
        json list = json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(json::parse(
                R"({"isRight":true,"time":)" + std::to_string(time) + R"(,"score":999,"powerups":null)" + extra + "}"));
        return list.dump();
    }

    // The player live() acts for; assigning another player() result switches accounts in mid-test.
    std::string token;
};

TEST_F(LiveTest, EveryPathRefusesAnAccountThatIsNoLiveUser)
{
    token = player({{"cash", 500}, {"powerups", 5}, {"flags", json::object()}}, "plain");
    seedEvent();
    // The same form goes to all six paths. quiz/finish gets no quizId here and still answers
    // NOT_LIVE_USER, so the account check comes ahead of the one for the round.
    for (const char* path : {"/live-events/get", "/live-events/quiz/get", "/live-events/quiz/finish",
             "/live-events/leaderboard/get", "/live-events/collect", "/live-events/ticket/refill"})
        EXPECT_EQ(live(path, {{"eventId", "ev"}})["error"], "NOT_LIVE_USER") << path;
    // Whatever the flag's value.
    token = player({{"flags", {{"isLiveUser", false}}}}, "flagged");
    // The flag is present but false, and the account is let in: its presence decides.
    EXPECT_FALSE(live("/live-events/get", {}).contains("error"));
}

TEST_F(LiveTest, ARoundIsRefusedWithoutChargingAndScoredByTheServer)
{
    // The cash and power-ups are set too low on purpose: 30 coins don't cover xpBoost, and 0
    // power-ups don't cover doubleDown.
    token = player({{"cash", 30}, {"powerups", 0}, {"flags", {{"isLiveUser", true}}}}, "me");
    // The index counts from zero, so 3 is the fourth question.
    seedEvent({{"samplelessQuestion", 3}});
    control("POST", "/live/events", {{"id", "later"}, {"startIn", 100}, {"endIn", 200}});
    struct Case {
        httplib::Params form;
        const char* error;
    };
    const Case refusals[] = {{{{"eventId", "nope"}, {"playlistId", "p1"}}, "EVENT_NOT_FOUND"},
        {{{"eventId", "later"}, {"playlistId", "pl-1"}}, "EVENT_CLOSED"},
        {{{"eventId", "ev"}, {"playlistId", "p9"}}, "PLAYLIST_NOT_FOUND"},
        {{{"eventId", "ev"}, {"playlistId", "p1"}, {"quizMods", R"(["tripleUp"])"}}, "INVALID_INPUT"},
        {{{"eventId", "ev"}, {"playlistId", "p1"}, {"quizMods", R"(["xpBoost"])"}}, "NOT_ENOUGH_COINS"},
        {{{"eventId", "ev"}, {"playlistId", "p1"}, {"quizMods", R"(["doubleDown"])"}}, "NOT_ENOUGH_POWERUPS"}};
    for (const auto& c : refusals)
        EXPECT_EQ(live("/live-events/quiz/get", c.form)["error"], c.error) << c.error;
    json listed = live("/live-events/get", {});
    EXPECT_EQ(listed["tickets"]["balance"], 5); // nothing was charged
    EXPECT_FALSE(listed["event"]["ev"].contains("completeTime"));

    json round = live("/live-events/quiz/get", {{"eventId", "ev"}, {"playlistId", "p1"}});
    ASSERT_TRUE(round.contains("quiz")) << round.dump();
    // One round costs one ticket, 5 to 4.
    EXPECT_EQ(round["tickets"]["balance"], 4);
    EXPECT_EQ(round["quiz"]["questions"].size(), 10u);
    EXPECT_FALSE(round["quiz"]["questions"][3]["correctAnswer"].contains("songUrl"));
    EXPECT_EQ(round["quiz"]["opponents"].size(), 2u);
    const std::string quizId = round["quiz"]["id"];

    struct Bad {
        std::string answers;
        const char* why;
    };
    // Nine answers are expected, ten questions less the one without a sample. Apart from the first
    // row, each has the right count, so it is refused for its content. Times are in milliseconds:
    // 700000 is over the 600000 of ten minutes. The finish below reuses the same quizId, so these
    // refusals must leave the round open.
    const Bad bad[] = {{answers(8, 1000), "one answer short"}, {answers(9, -1), "a negative time"},
        {answers(9, 700000), "a time past ten minutes"},
        {answers(9, 1000, R"(,"powerups":["nuke"])"), "an unknown power-up"}, {"[1,2,3,4,5,6,7,8,9]", "not objects"}};
    for (const auto& b : bad)
        EXPECT_EQ(
            live("/live-events/quiz/finish", {{"quizId", quizId}, {"answers", b.answers}})["error"], "INVALID_INPUT")
            << b.why;
    // Nine answers served with a sample, 999 claimed each: the server scores 95 each and ranks first.
    json finished = live("/live-events/quiz/finish", {{"quizId", quizId}, {"answers", answers(9, 1000)}});
    ASSERT_FALSE(finished.contains("error")) << finished.dump();
    EXPECT_EQ(finished["event"]["ev"]["myRank"], 1);
    // The two bots and this player.
    EXPECT_EQ(finished["event"]["ev"]["numPlayers"], 3);
    EXPECT_EQ(finished["experience"]["xp"], 25);
    json scores = control("GET", "/live/events/ev");
    // 9 * 95 + 1000 is 1855, where the claimed scores would have added up to 8991.
    EXPECT_EQ(scores["scores"]["me"], 9 * 95 + 1000);
    // A finished round is used up, so sending it again can't score twice.
    EXPECT_EQ(live("/live-events/quiz/finish", {{"quizId", quizId}, {"answers", answers(9, 1000)}})["error"],
        "QUIZ_NOT_FOUND");
    json board = live("/live-events/leaderboard/get", {{"eventId", "ev"}});
    EXPECT_EQ(board["event"]["ev"]["users"]["me"]["score"], 9 * 95 + 1000);
}

TEST_F(LiveTest, RewardsArePaidOnceTheResultsAreFinalAndOnlyOnce)
{
    token = player({{"cash", 0}, {"powerups", 0}, {"flags", {{"isLiveUser", 1}}}}, "me");
    seedEvent({{"endIn", 3600}});
    json round = live("/live-events/quiz/get", {{"eventId", "ev"}, {"playlistId", "p1"}});
    // This event has no sampleless question, so all ten need an answer.
    live("/live-events/quiz/finish", {{"quizId", round["quiz"]["id"]}, {"answers", answers(10, 500)}});
    EXPECT_EQ(live("/live-events/collect", {{"eventId", "ev"}})["error"], "EVENT_NOT_COMPLETE");
    // Posting the same id again moves the event into the past with its results final, while the
    // score just made still counts for the reward.
    control("POST", "/live/events",
        {{"id", "ev"}, {"startIn", -100}, {"endIn", -50}, {"completeIn", -1}, {"playlists", {{"p1", "Pop"}}},
            {"rewards", json::array({{{"fromRank", 1}, {"toRank", 1}, {"coins", 100}}})}});
    EXPECT_TRUE(live("/live-events/get", {})["event"]["ev"]["claimReward"]);
    json first = live("/live-events/collect", {{"eventId", "ev"}});
    EXPECT_EQ(first["coins"], 100);
    json second = live("/live-events/collect", {{"eventId", "ev"}});
    // "coins" is the balance, not the payment: a second payout would make it 200.
    EXPECT_EQ(second["coins"], 100);
    // Once collected, the event drops out of the player's listing.
    EXPECT_FALSE(live("/live-events/get", {})["event"].contains("ev"));

    control("POST", "/live/tickets", {{"userId", "me"}, {"balance", 5}});
    EXPECT_EQ(live("/live-events/ticket/refill", {})["reason"], "TICKETS_FULL");
    control("POST", "/live/tickets", {{"userId", "me"}, {"balance", 1}});
    // The refill takes the 100 coins won above, leaving 0, and brings the tickets from 1 to 5. It
    // also shows that the TICKETS_FULL refusal charged nothing.
    json refilled = live("/live-events/ticket/refill", {});
    EXPECT_EQ(refilled["success"], true) << refilled.dump();
    EXPECT_EQ(refilled["coins"], 0);
    EXPECT_EQ(refilled["tickets"]["balance"], 5);
    control("POST", "/live/tickets", {{"userId", "me"}, {"balance", 1}});
    EXPECT_EQ(live("/live-events/ticket/refill", {})["reason"], "NOT_ENOUGH_COINS");
}

// A round's fourth question has no sample: the player answers the nine others, and the recording
// the next player meets holds one answer per question served, the fourth an empty one, so no
// answer shifts onto another question; a bot's answer to the unseen question scores nothing.
TEST_F(LiveTest, RecordingsKeepOneAnswerPerQuestionServed)
{
    token = player({{"cash", 0}, {"powerups", 0}, {"flags", {{"isLiveUser", true}}}}, "first");
    json botAnswers = json::array();
    for (int i = 0; i < 10; ++i)
        botAnswers.push_back({{"isRight", true}, {"time", 400}});
    seedEvent({{"samplelessQuestion", 3},
        {"bots", json::array({{{"name", "Bot A"}, {"userId", "bot-a"}, {"answers", botAnswers}}})}});
    // The bot has ten right answers at 100 each, but only nine count: 900, not 1000.
    EXPECT_EQ(control("GET", "/live/events/ev")["scores"]["bot-a"], 9 * 100) << "the unseen question scored";

    json round = live("/live-events/quiz/get", {{"eventId", "ev"}, {"playlistId", "p1"}});
    // Each answer gets its own time, 1000 to 1800 in steps of 100, so that a shifted answer can be
    // told from its neighbour.
    json sent = json::array();
    for (int i = 0; i < 9; ++i)
        sent.push_back({{"isRight", true}, {"time", 1000 + 100 * i}, {"powerups", nullptr}});
    json finished = live("/live-events/quiz/finish", {{"quizId", round["quiz"]["id"]}, {"answers", sent.dump()}});
    ASSERT_FALSE(finished.contains("error")) << finished.dump();

    token = player({{"cash", 0}, {"powerups", 0}, {"flags", {{"isLiveUser", true}}}}, "second");
    json next = live("/live-events/quiz/get", {{"eventId", "ev"}, {"playlistId", "p1"}});
    ASSERT_TRUE(next["quiz"]["opponents"].contains("first")) << next.dump();
    const json& recorded = next["quiz"]["opponents"]["first"]["answers"];
    // Must stop the test on a mismatch, as the loop below takes its bounds from the recording.
    ASSERT_EQ(recorded.size(), next["quiz"]["questions"].size());
    // q walks the questions served and k the answers sent; k stands still at the unseen question.
    // So question 2 expects 1200 and question 4 expects 1300, the fourth answer sent.
    for (size_t q = 0, k = 0; q < recorded.size(); ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        if (q == 3) {
            EXPECT_EQ(recorded[q]["score"], 0);
            EXPECT_FALSE(recorded[q]["isRight"].get<bool>());
            continue;
        }
        EXPECT_EQ(recorded[q]["time"], 1000 + 100 * static_cast<int>(k++));
    }
}

} // namespace
