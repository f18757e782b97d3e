// What the servers refuse before it costs them: lists over their caps, ids of nothing, fields over
// their bounds, values of the wrong kind, and requests whose framing is ambiguous.
#include "App.h"
#include "AppTest.h"
#include "Database.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

class RequestChecksTest : public devserver::testing::AppTest {
protected:
    RequestChecksTest()
        : AppTest("devserver-checks")
    {
    }
    struct Player {
        std::string id, token;
    };
    void SetUp() override
    {
        AppTest::SetUp();
        me = player("checker");
        for (const auto& row : app->database().query("SELECT id FROM game_songs ORDER BY id LIMIT 3"))
            songs.push_back(std::to_string(row["id"].get<int64_t>()));
        ASSERT_EQ(songs.size(), 3u);
    }
    Player player(const std::string& name)
    {
        std::string platformToken = control("/users", {{"username", name}})["authToken"].get<std::string>();
        json payload = post("/user/get-create-grando/", {{"authToken", platformToken}});
        return {payload["user"]["id"].get<std::string>(), payload["user"]["token"].get<std::string>()};
    }
    json post(const std::string& path, httplib::Params form) const
    {
        form.emplace("v", "1");
        form.emplace("version", "2.4.0");
        auto result = client(app->service("game")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }
    json call(const std::string& path, httplib::Params form = {}) const
    {
        form.emplace("userId", me.id);
        form.emplace("authToken", me.token);
        return post(path, form);
    }
    int64_t likesStored() const
    {
        return app->database().query("SELECT count(*) AS n FROM game_likes").front()["n"].get<int64_t>();
    }

    Player me;
    std::vector<std::string> songs; // ids of catalogue songs
};

TEST_F(RequestChecksTest, ALikeOfTwentyThousandSongsIsRefusedWithNothingStored)
{
    json many = json::array();
    for (int i = 0; i < 20000; ++i)
        many.push_back(std::to_string(100000 + i));
    EXPECT_EQ(call("/user/likes/like/", {{"songs", many.dump()}})["error"], "GENERIC_ERROR");
    EXPECT_EQ(likesStored(), 0);
    // The same cap holds for the question.
    EXPECT_EQ(post("/user/likes/is-liking/", {{"users", json({me.id}).dump()}, {"songs", many.dump()}})["error"],
        "GENERIC_ERROR");
}

TEST_F(RequestChecksTest, ALikeNamesSongsThatExistAsTextsWithinTheCap)
{
    json hundredOne = json::array();
    for (int i = 0; i < 101; ++i)
        hundredOne.push_back(songs[0]);
    struct Case {
        const char* name;
        json songs;
        bool stored;
    };
    const Case cases[] = {
        {"catalogue songs", json {songs[0], songs[1]}, true},
        {"a song that does not exist", json {songs[0], "987654321"}, false},
        {"an id that is no song id", json {"s-1"}, false},
        {"an id that is a number, not a text", json {std::stoll(songs[0])}, false},
        {"an id that is an object", json::array({json::object()}), false},
        {"an empty id", json {""}, false},
        {"over the cap", hundredOne, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->database().run("DELETE FROM game_likes");
        json answer = call("/user/likes/like/", {{"songs", c.songs.dump()}});
        EXPECT_EQ(answer, (c.stored ? json::object() : json {{"error", "GENERIC_ERROR"}}));
        EXPECT_EQ(likesStored(), c.stored ? 2 : 0);
    }
    // An unlike may name a song the catalogue no longer has, and drops the likes in one go.
    EXPECT_EQ(call("/user/likes/unlike/", {{"songs", json({songs[0], songs[1], "987654321"}).dump()}}), json::object());
    EXPECT_EQ(likesStored(), 0);
}

TEST_F(RequestChecksTest, TheLikeQuestionIsCappedAndChecksTheTokenItCarries)
{
    call("/user/likes/like/", {{"songs", json({songs[0], songs[2]}).dump()}});
    const json users = json {me.id, "999999", "not-an-id"};
    const json asked = json {songs[0], songs[1], songs[2]};
    const json answer = {{songs[0], {me.id}}, {songs[1], json::array()}, {songs[2], {me.id}}};
    // As the client asks: no player, the social network's token (none when not connected).
    EXPECT_EQ(post("/user/likes/is-liking/", {{"users", users.dump()}, {"songs", asked.dump()}, {"fbAccessToken", ""}}),
        answer);
    control("/facebook/tokens", {{"fbToken", "EAAB-known"}, {"facebookId", "1000042"}});
    EXPECT_EQ(
        post("/user/likes/is-liking/", {{"users", users.dump()}, {"songs", asked.dump()}, {"fbAccessToken", "EAAB-known"}}),
        answer);
    EXPECT_EQ(call("/user/likes/is-liking/", {{"users", users.dump()}, {"songs", asked.dump()}}), answer);

    json manyUsers = json::array();
    for (int i = 0; i < 21; ++i)
        manyUsers.push_back(std::to_string(i + 1));
    struct Case {
        const char* name;
        httplib::Params form;
    };
    const Case cases[] = {
        {"a token nobody gave out", {{"users", users.dump()}, {"songs", asked.dump()}, {"fbAccessToken", "EAAB-forged"}}},
        {"too many players", {{"users", manyUsers.dump()}, {"songs", asked.dump()}}},
        {"a song id that is a number", {{"users", users.dump()}, {"songs", json({1, 2}).dump()}}},
        {"a song id that is a list", {{"users", users.dump()}, {"songs", json::array({json::array()}).dump()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post("/user/likes/is-liking/", c.form)["error"], "GENERIC_ERROR");
    }
}

// The bots are seeded once a run and no longer looked at on every call, yet a turn that has come
// due is still played by the next game call, as before.
TEST_F(RequestChecksTest, ABotTurnComeDueIsPlayedByTheNextGameCall)
{
    control("/game/settings", {{"botDelayMs", 0}});
    json first = call("/quiz/get/", {{"random", "1"}, {"genreId", "2"}});
    const std::string bot = first["opponentId"];
    json answers = json::array();
    for (const auto& q : first["quiz"]["questions"])
        answers.push_back(json {{"answerTime", 1500}, {"answerIndex", q["answerIndex"]}, {"usedPowerUp", false}});
    ASSERT_FALSE(call("/quiz/finish/", {{"opponentId", bot}, {"answers", answers.dump()}}).contains("error"));
    json pvp = call("/user/data/")["pvp"];
    ASSERT_EQ(pvp.size(), 1u);
    EXPECT_EQ(pvp[0]["quiz"]["createdBy"], bot) << "the bot played its turn and opened the next round";
    EXPECT_EQ(pvp[0]["quiz"]["currentState"], "secondPlayerTurn");
    EXPECT_EQ(control("/game/bots/play", json::object())["played"], 0) << "nothing was left waiting";
}

} // namespace
