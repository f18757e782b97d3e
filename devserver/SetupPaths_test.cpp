// The game server's paths behind choosing an opponent by e-mail address or user name, answered by
// the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

class SetupPathsTest : public devserver::testing::AppTest {
protected:
    SetupPathsTest()
        : AppTest("devserver-setup")
    {
    }
    void SetUp() override
    {
        AppTest::SetUp();
        Player made = player("finder");
        userId = made.id;
        token = made.token;
    }

    std::string userId;
    std::string token;
};

TEST_F(SetupPathsTest, ALoginOrAnAddressThatAPlayerHasIsNotNew)
{
    post("/user/update/",
        {{"userId", userId}, {"authToken", token}, {"login", "seeded_one"}, {"email", "Seed@Example.org"}});
    struct Case {
        const char* path;
        const char* param;
        const char* value;
        const char* member;
        bool isNew;
    };
    const Case cases[] = {
        {"/user/check-login/", "login", "seeded_one", "newLogin", false},
        {"/user/check-login/", "login", "nobody_here", "newLogin", true},
        {"/user/check-email/", "email", "seed@example.org", "newEmail", false},
        {"/user/check-email/", "email", "SEED@EXAMPLE.ORG", "newEmail", false},
        {"/user/check-email/", "email", "other@example.org", "newEmail", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.value);
        json answer = post(c.path, {{c.param, c.value}});
        ASSERT_TRUE(answer.contains(c.member)) << answer.dump();
        EXPECT_EQ(answer[c.member], c.isNew);
    }
}

// A seeded list of three best matches; a shuffle puts an unlisted, unpaired player in the replaced
// one's place, for a power-up unless the player is VIP.
TEST_F(SetupPathsTest, AShuffleReplacesTheListedMatchByAnUnlistedOne)
{
    for (const char* name : {"match_a", "match_b", "match_c", "match_d", "match_e"}) {
        std::string platformToken = control("/users", {{"username", name}})["authToken"].get<std::string>();
        post("/user/get-create-grando/", {{"authToken", platformToken}});
    }
    auto listed = [&] {
        std::vector<std::string> ids;
        json reply = post("/best-matches/matches/", {{"userId", userId}, {"authToken", token}});
        for (const auto& d : reply["details"])
            ids.push_back(d["id"].get<std::string>());
        return ids;
    };
    auto shuffle = [&](const std::string& opponentId) {
        return post("/best-matches/shuffle/", {{"userId", userId}, {"authToken", token}, {"opponentId", opponentId}});
    };
    control("/game/players/" + userId, {{"powerups", 2}});
    std::vector<std::string> before = listed();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(listed(), before) << "the list stays until it is renewed";

    json answer = shuffle(before[1]);
    ASSERT_TRUE(answer["newbestmatch"].is_object()) << answer.dump();
    EXPECT_EQ(answer["powerups"], 1);
    const std::string fresh = answer["newbestmatch"]["id"].get<std::string>();
    EXPECT_TRUE(std::find(before.begin(), before.end(), fresh) == before.end());
    EXPECT_TRUE(answer["newbestmatch"].contains("playlists"));
    std::vector<std::string> after = listed();
    EXPECT_EQ(after, (std::vector<std::string> {before[0], fresh, before[2]}));

    struct Case {
        const char* name;
        httplib::Params form;
        const char* error;
    };
    const Case refusals[] = {
        {"no opponent", {{"userId", userId}, {"authToken", token}}, "GENERIC_ERROR"},
        {"a stranger's token", {{"userId", userId}, {"authToken", "not-the-token"}, {"opponentId", after[0]}},
            "AUTHENTICATION_FAILED"},
        {"an opponent not listed", {{"userId", userId}, {"authToken", token}, {"opponentId", before[1]}},
            "UnknownUser"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post("/best-matches/shuffle/", c.form), json({{"error", c.error}}));
    }
    EXPECT_EQ(listed(), after) << "a refused shuffle changes nothing";

    // A VIP player pays nothing; the last power-up stays.
    control("/game/players/" + userId, {{"vipEndDate", 4102444800}});
    answer = shuffle(after[0]);
    ASSERT_TRUE(answer["newbestmatch"].is_object()) << answer.dump();
    EXPECT_EQ(answer["powerups"], 1);
}

// A client on a clock of its own (a test's loop, years back) sets the servers' clock: the renewal
// of the best matches and the real-time service's time are then dated by it, until it is given
// back to the wall clock.
TEST_F(SetupPathsTest, TheServersDateByTheClockAClientSets)
{
    constexpr double JUNE_2014 = 1401624000; // 2014-06-01T12:00:00Z
    auto renewal = [&] {
        return post("/best-matches/matches/", {{"userId", userId}, {"authToken", token}})["reset"].get<int64_t>();
    };
    auto realtimeSeconds = [&] {
        auto reply = client(app->service("realtime")->url()).Get("/time/0");
        return reply ? json::parse(reply->body)[0].get<double>() / 1e7 : 0.0;
    };
    const int64_t wallRenewal = renewal();
    ASSERT_GT(wallRenewal, 1700000000);

    json set = control("/clock", {{"now", JUNE_2014}});
    EXPECT_NEAR(set["now"].get<double>(), JUNE_2014, 60);
    EXPECT_EQ(renewal(), 1401667200) << "the next midnight after the set time";
    EXPECT_NEAR(realtimeSeconds(), JUNE_2014, 60);

    control("/clock", {{"now", nullptr}});
    EXPECT_EQ(renewal(), wallRenewal);

    const json refused[] = {json::object(), {{"now", "soon"}}, {{"now", -1}}, {{"now", 1e12}}};
    for (const auto& body : refused) {
        SCOPED_TRACE(body.dump());
        control("/clock", body, 400);
    }
    EXPECT_EQ(renewal(), wallRenewal) << "a refused setting leaves the clock alone";
}

} // namespace
