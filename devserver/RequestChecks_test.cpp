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
