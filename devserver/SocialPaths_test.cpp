// The game server's chat send, the control calls that seed chat states, likes and badges, and the
// platform's user-name rules, answered by the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Sends chat messages between two players and checks when they pass, are refused or fail, then
// checks likes, badges and name rules. The setup creates a sender and an opponent, and the chat
// helper works on whichever players those two members hold at the moment, so a test changes the
// direction or the pair by assigning or swapping them. Control calls bring a pairing into the
// wanted state, and game calls then show what a player gets from it.
class SocialPathsTest : public devserver::testing::AppTest {
protected:
    SocialPathsTest()
        : AppTest("devserver-chat")
    {
    }
    void SetUp() override
    {
        AppTest::SetUp();
        me = player("chatter");
        other = player("listener");
        firstPlatformToken = me.platformToken;
    }
    // What "chat/send" answered: its "sendStatus", else its "error".
    std::string send(const std::string& text = "hello")
    {
        // A refusal by the lock or the wait still comes with a "sendStatus", while a blocked pair
        // or a bad text comes as an "error"; the prefix keeps the two kinds apart in the expected
        // answers.
        json reply = call(me, "/chat/send", {{"opponentId", other.id}, {"message", text}});
        return reply.contains("sendStatus") ? reply["sendStatus"].get<std::string>()
                                            : "error " + reply.value("error", std::string("?"));
    }

    Player me, other;
    // Copied during setup, so it stays the token of "chatter" when a test puts another player into
    // `me`.
    std::string firstPlatformToken;
};

TEST_F(SocialPathsTest, ASendPassesWhileTheStatusAndTheLimitsLetIt)
{
    struct Case {
        const char* name;
        const char* round; // the pairing's first round
        json rule; // the chat-status control call's members, null for none
        bool vip; // the opponent is VIP
        std::vector<std::string> sends; // expected answers of successive sends
    };
    // The VIP rows show what the status lifts: with an interval of 3600 the second send is refused
    // for a plain opponent and passes for a VIP, but neither the lock of the first round nor a
    // filtered pair gives way to it.
    const Case cases[] = {
        {"unlocked, no limit", "completed", nullptr, false, {"Ok", "Ok"}},
        {"still locked", "init", nullptr, false, {"Refused"}},
        {"locked even for a VIP", "init", nullptr, true, {"Refused"}},
        {"the wait holds the second", "completed", {{"interval", 3600}}, false, {"Ok", "Refused"}},
        {"a VIP opponent passes the wait", "completed", {{"interval", 3600}}, true, {"Ok", "Ok", "Ok"}},
        {"blocked pair", "completed", {{"state", "OpponentBlocked"}}, false, {"error WrongChatStatus"}},
        {"filtered pair", "completed", {{"state", "UserFiltered"}}, true, {"error WrongChatStatus"}},
        {"deactivated", "completed", {{"state", "OpponentDeactivated"}}, false, {"error WrongChatStatus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index goes into the names, "chatter_3" for the fourth row, so each row starts
        // with new players and no messages or limits left by the one before.
        me = player(std::string("chatter_") + std::to_string(&c - cases));
        other = player(std::string("listener_") + std::to_string(&c - cases));
        // The challenge comes before the chat status, which is set on an existing pairing.
        control("/game/challenges", {{"userId", me.id}, {"opponentId", other.id}, {"state", c.round}});
        if (!c.rule.is_null()) {
            // The table is const and the ids exist only once the players are created, so they are
            // added to a copy.
            json rule = c.rule;
            rule["userId"] = me.id;
            rule["opponentId"] = other.id;
            control("/game/chat-status", rule);
        }
        // It is the opponent who becomes VIP, not the sender.
        if (c.vip)
            control("/game/players/" + other.id, {{"vipEndDate", 4102444800}});
        std::vector<std::string> answers;
        // The number of expected answers decides how many messages are sent, one directly after
        // the other, so an interval has no time to run out.
        for (size_t i = 0; i < c.sends.size(); ++i)
            answers.push_back(send());
        EXPECT_EQ(answers, c.sends);
    }
}

TEST_F(SocialPathsTest, APowerUpSpentSinceTheLastMessageLetsOneMoreThroughTheWait)
{
    control("/game/challenges", {{"userId", me.id}, {"opponentId", other.id}, {"state", "completed"}});
    json status
        = control("/game/chat-status", {{"userId", me.id}, {"opponentId", other.id}, {"interval", 3600}})["chatStatus"];
    EXPECT_EQ(status["state"], "OK") << "nothing sent yet: no wait";
    EXPECT_EQ(status["limits"]["TimeBetweenMessages"]["interval"], 3600);
    control("/game/players/" + me.id, {{"powerups", 2}});

    EXPECT_EQ(send("one"), "Ok");
    json waiting = call(me, "/chat/get", {{"opponentId", other.id}})["chatStatus"];
    EXPECT_EQ(waiting["state"], "ServiceUnavailable");
    // Out of 3600 seconds, which leaves a slow run nearly 100 before the check fails.
    EXPECT_GT(waiting["limits"]["TimeBetweenMessages"]["remaining"].get<int>(), 3500);
    // Holding two power-ups does not help; one has to be used, as the next call does, taking the
    // count from 2 to 1.
    EXPECT_EQ(send("two"), "Refused");
    EXPECT_EQ(call(me, "/user/powerup/use")["powerup"], 1);
    EXPECT_EQ(send("three"), "Ok");
    EXPECT_EQ(send("four"), "Refused") << "the power-up went with the last message";
    // The wait is still running here, yet the answer names the empty text and not the wait.
    EXPECT_EQ(send(""), "error InvalidMessage");

    // The opponent's own wait has not started: only the messages that passed were kept.
    std::swap(me, other);
    EXPECT_EQ(call(me, "/chat/get", {{"opponentId", other.id}})["chatStatus"]["state"], "OK");
}

TEST_F(SocialPathsTest, ControlCallsSeedLikesAndBadgesAndRefuseWhatTheyCannotApply)
{
    EXPECT_EQ(control("/game/likes", {{"userId", me.id}, {"songs", {"12", "7"}}})["songs"], json({"12", "7"}));
    // Both lists travel as JSON text inside a parameter, hence the dump and the raw string.
    json likers
        = call(me, "/user/likes/is-liking/", {{"users", json({me.id, other.id}).dump()}, {"songs", R"(["7","8"])"}});
    EXPECT_EQ(likers["7"], json({me.id}));
    // A song that neither player likes keeps its key, with an empty list.
    EXPECT_EQ(likers["8"], json::array());
    // With "liked" false the songs are taken away, and the answer lists what remains: 12 and 7
    // without 7.
    EXPECT_EQ(control("/game/likes", {{"userId", me.id}, {"songs", {"7"}}, {"liked", false}})["songs"], json({"12"}));

    json badges = control("/game/achievements", {{"userId", me.id}, {"progress", {{"quizzer", 12}}}});
    EXPECT_EQ(badges["achievements"][0]["progress"], 12);
    EXPECT_EQ(badges["achievements"][0]["rank"], 2);
    EXPECT_EQ(call(me, "/achievement/progress/")["achievements"], badges["achievements"]);
    EXPECT_EQ(badges["achievements"][0]["description"], "ACHIEVEMENT_QUIZZER_DESCRIPTION");
    // A player with no round yet is asked for a single one, in the singular.
    json first = control("/game/achievements", {{"userId", me.id}, {"progress", {{"quizzer", 0}}}});
    EXPECT_EQ(first["achievements"][0]["value"], 1);
    EXPECT_EQ(first["achievements"][0]["level"], 0) << "the first tier, shown as I";
    EXPECT_EQ(first["achievements"][0]["description"], "ACHIEVEMENT_QUIZZER_DESCRIPTION_ONE");

    control("/game/achievements", {{"userId", me.id}, {"progress", {{"winner", 1}}}}, 400);
    // Zero was accepted above, so the lower bound lies between it and -1.
    control("/game/achievements", {{"userId", me.id}, {"progress", {{"quizzer", -1}}}}, 400);
    control("/game/likes", {{"userId", "999999"}, {"songs", {"1"}}}, 400);
    // Sent while the two have no challenge yet. The next call creates one, so the two refusals
    // after it concern the values "Sleeping" and -5 and not a missing pairing.
    control("/game/chat-status", {{"userId", me.id}, {"opponentId", other.id}, {"state", "OK"}}, 400);
    control("/game/challenges", {{"userId", me.id}, {"opponentId", other.id}});
    control("/game/chat-status", {{"userId", me.id}, {"opponentId", other.id}, {"state", "Sleeping"}}, 400);
    control("/game/chat-status", {{"userId", me.id}, {"opponentId", other.id}, {"interval", -5}}, 400);
}

TEST_F(SocialPathsTest, ThePlatformRefusesReservedNamesWhicheverClientAsks)
{
    auto check = [&](const std::string& name) {
        auto result
            = client(app->service("platform")->url())
                  .Post("/api/user/username/check",
                      httplib::Params {{"apiVersion", "1.3.0"}, {"authToken", firstPlatformToken}, {"username", name}});
        // Thrown because gtest's ASSERT macros return without a value and cannot be used in a
        // lambda that returns a string.
        if (!result)
            throw std::runtime_error("no reply from the name check");
        json reply = json::parse(result->body);
        return reply.contains("error") ? reply["error"].get<std::string>() : std::string("available");
    };
    // A name with the reserved prefix gets the same answer as a name in use, like "listener" from
    // the setup below, whereas the default-name prefix has an error of its own.
    EXPECT_EQ(check("kiv_x"), "ALREADY_TAKEN") << "the game's own prefix";
    EXPECT_EQ(check("brim_someone"), "usernameBrim_ReservedError") << "another account's default name";
    EXPECT_EQ(check("listener"), "ALREADY_TAKEN") << "another player's name";
    EXPECT_EQ(check("fresh.name"), "available");
}

} // namespace
