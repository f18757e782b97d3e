/*
 * Tests the like manager with a fake game, a fake social network and a server part that the test
 * answers itself. ask() starts a query and stores the callbacks it was given; calling answer or
 * failure later plays the server's reply. LikingFacebook does the same for posts, so a test
 * decides when and how a post is answered. Log lines and game events are collected too, because
 * some outcomes show nowhere else.
 */
#include "music/LikeManager.h"

#include "core/log/Logger.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "media/Song.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// The social network as the likes see it: the graph requests are kept, and the test answers them.
class LikingFacebook : public testing::FakeBBFacebook {
public:
    // One like request as it was sent, with the callback the manager attached. An empty callback
    // is itself a result, since a plain like passes none.
    struct Post {
        std::string action;
        rt::Value params;
        Callback callback;
    };
    void likeOnFacebookAction(const std::string& action, const rt::Value& params, Callback callback) override
    {
        posts.push_back({action, params, std::move(callback)});
    }
    // Only notes the id, so a test can compare exactly which like actions would have been deleted.
    void unlikeOnFacebookAction(const std::string& likeActionId) override { deleted.push_back(likeActionId); }

    std::vector<Post> posts;
    std::vector<std::string> deleted;
};

class LikeManagerTest : public ::testing::Test {
protected:
    LikeManagerTest()
    {
        // The console function holds this fixture's address, so the destructor has to reset the
        // logger before the fixture goes away.
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        manager.setFacebookInterface(facebook);
    }
    ~LikeManagerTest() override { Logger::resetForTesting(); }

    // Asks, and keeps the game server part's callbacks for the test to answer.
    void ask(const std::string& user = "me")
    {
        // The lambda only stores what it gets and never answers, which leaves the query open until
        // the test acts. A second ask() overwrites answer and failure, so a test that needs the
        // older ones must copy them first.
        manager.isLiked(rt::Value::array({"s1", "s2"}), user,
            [this](const std::string& asked, const rt::Value& ids, auto callback, auto fail) {
                askedUser = asked;
                askedIds = ids;
                answer = std::move(callback);
                failure = std::move(fail);
            });
    }
    // A song with nothing but an id, which is enough for the like id these tests expect: "s1" is
    // sent as "s1".
    static std::shared_ptr<Song> song(const char* id)
    {
        return std::make_shared<Song>(rt::Value::object({{"id", id}}));
    }
    // Matches a part of a line, so the tests do not depend on how the logger puts tag and text
    // together.
    bool loggedLine(const std::string& part) const
    {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    testing::FakeGame game;
    std::shared_ptr<LikingFacebook> facebook {std::make_shared<LikingFacebook>()};
    LikeManager manager;
    std::string askedUser;
    rt::Value askedIds;
    ILikeManager::Callback answer;
    ILikeManager::Callback failure;
    std::vector<std::string> logged;
};

TEST_F(LikeManagerTest, TheReplyBecomesTheResultsOfTheQuery)
{
    // ready says whether the waiting callback runs, and logged whether the reply leaves a log
    // line. The two are independent: a reply that is an array gives a ready but empty set and a
    // warning as well.
    struct Case {
        const char* name;
        const char* reply;
        bool ready;
        bool meLikesS1;
        bool logged;
    };
    const Case cases[] = {
        {"likers by id", R"({"s1":["me","opp"],"s2":[]})", true, true, false},
        {"a number id never matches", R"({"s1":[7]})", true, false, false},
        {"a member that is no list", R"({"s1":"me"})", true, false, false},
        {"a reply that is no object", R"(["s1"])", true, false, true},
        {"no JSON: nothing stored, the callback waits", "<html>", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // Every round asks anew, which discards the set of the round before. Without it the
        // callback below would run at once and calls would already be 1 before the answer.
        ask();
        EXPECT_EQ(askedUser, "me");
        EXPECT_EQ(rt::JSON::stringify(askedIds), R"(["s1","s2"])");
        int calls = 0;
        std::shared_ptr<IsLikedSearchResults> results;
        manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>& r) {
            ++calls;
            results = r;
        });
        EXPECT_EQ(calls, 0);
        // The reply is handed over as text, since the manager does the parsing.
        answer(rt::Value(c.reply));
        EXPECT_EQ(calls, c.ready ? 1 : 0);
        EXPECT_EQ(!logged.empty(), c.logged);
        // After an unreadable reply results is still null, so the checks below would dereference
        // nothing.
        if (!c.ready)
            continue;
        EXPECT_EQ(results->isLiked(*song("s1"), "me"), c.meLikesS1);
        // "s9" is in none of the replies: a missing id must read as not liked.
        EXPECT_FALSE(results->isLiked(*song("s9"), "me"));
        // Ready now: each later callback runs at once with the same set.
        std::shared_ptr<IsLikedSearchResults> again;
        manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>& r) { again = r; });
        // Compares pointers, so the same set has to be handed out again and not an equal copy.
        EXPECT_EQ(again, results);
    }
}

TEST_F(LikeManagerTest, OnlyTheLastWaitingCallbackAndTheLastQueryCount)
{
    ask();
    // Copied because the next ask() overwrites answer with the callback of the second query.
    auto first = answer;
    int dropped = 0;
    // This callback belongs to the first query and is discarded by the second ask().
    manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>&) { ++dropped; });
    ask("friend");
    int replaced = 0;
    std::shared_ptr<IsLikedSearchResults> results;
    // Replaced by the next registration before any reply comes, so only the third callback may
    // run.
    manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>&) { ++replaced; });
    manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>& r) { results = r; });
    // The older query's late reply is not the shown state.
    first(rt::Value(R"({"s1":["friend"]})"));
    // Nothing may be stored from the first reply, although it is well formed and names the same
    // user.
    EXPECT_FALSE(manager.results());
    EXPECT_FALSE(results);
    answer(rt::Value(R"({"s2":["friend"]})"));
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->isLiked(*song("s2"), "friend"));
    EXPECT_FALSE(results->isLiked(*song("s1"), "friend"));
    // Neither count can go below zero, so a sum of 0 proves that neither callback ran.
    EXPECT_EQ(dropped + replaced, 0);
    // A failed query logs and stores nothing.
    ask();
    // The ask() just before has already cleared the earlier set, so the null below shows that the
    // failure put nothing in its place.
    failure(rt::Value("timeout"));
    EXPECT_FALSE(manager.results());
    EXPECT_TRUE(loggedLine("[LikeManager] call failed : timeout"));
}

TEST_F(LikeManagerTest, ALikeGoesToTheSocialNetworkOnlyWhileLoggedIn)
{
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        facebook->posts.clear();
        game.events.clear();
        // The token is how the test switches the login of the fake network on and off.
        facebook->accessToken = loggedIn ? std::optional<std::string>("fb-token") : std::nullopt;
        auto liked = song("s1");
        std::vector<std::string> sent;
        manager.like(liked, [&](const rt::Value& ids) { sent.push_back(rt::JSON::stringify(ids)); });
        // Checked in both rounds: the server part gets the like id as a one-element array, with or
        // without a login.
        EXPECT_EQ(sent, std::vector<std::string> {R"(["s1"])"});
        if (loggedIn) {
            ASSERT_EQ(facebook->posts.size(), 1u);
            EXPECT_EQ(facebook->posts[0].action, "/me/og.likes");
            ASSERT_TRUE(liked->getOpenGraphUrl());
            EXPECT_EQ(facebook->posts[0].params.get("object").toString(), *liked->getOpenGraphUrl());
            EXPECT_FALSE(facebook->posts[0].callback);
            // The order matters here: the social network's event is logged ahead of the server's.
            EXPECT_EQ(game.events, (std::vector<std::string> {"Song Liked On Facebook", "Song Liked On BackEnd"}));
        } else {
            EXPECT_TRUE(facebook->posts.empty());
            EXPECT_EQ(game.events, std::vector<std::string> {"Song Liked On BackEnd"});
        }
        EXPECT_EQ(game.eventProperties.back().get("SongId").toString(), "s1");
    }
}

TEST_F(LikeManagerTest, AnUnlikeDeletesOnlyALikeActionIdOfTheReply)
{
    // deleted lists the ids expected to be removed, and logged a part of the expected log line. A
    // null logged means that the log is not checked for that case.
    struct Case {
        const char* name;
        const char* reply;
        std::vector<std::string> deleted;
        const char* logged;
    };
    const Case cases[] = {
        {"the existing like's id", R"({"error":{"message":"(#3501) User is already associated: 1234_5678"}})",
            {"1234_5678"}, nullptr},
        {"between the first and second colon", R"({"error":{"message":"a: 42 :b:c"}})", {"42"}, nullptr},
        {"no colon", R"({"error":{"message":"refused"}})", {}, "no like action id"},
        {"a graph path", R"({"error":{"message":"x: me/feed"}})", {}, "no like action id"},
        {"a query", R"({"error":{"message":"x: 1?x=y"}})", {}, "no like action id"},
        {"a new like is taken back", R"({"id":"99_1"})", {"99_1"},
            "Something went wrong, cannot unlike song with OG url = "},
        {"a success without an id", R"({})", {}, "Something went wrong, cannot unlike song with OG url = "},
    };
    facebook->accessToken = "fb-token";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        facebook->posts.clear();
        facebook->deleted.clear();
        logged.clear();
        int sent = 0;
        manager.unlike(song("s1"), [&](const rt::Value&) { ++sent; });
        // The server part has run before the social network answers, so its outcome cannot hold
        // the unlike back.
        EXPECT_EQ(sent, 1);
        ASSERT_EQ(facebook->posts.size(), 1u);
        ASSERT_TRUE(facebook->posts[0].callback);
        // Plays the network's reply. With "a: 42 :b:c" the second piece is " 42 ", so "42" is
        // deleted; with "x: me/feed" the piece holds a "/" and nothing is.
        facebook->posts[0].callback(rt::JSON::parse(c.reply));
        EXPECT_EQ(facebook->deleted, c.deleted);
        if (c.logged) {
            EXPECT_TRUE(loggedLine(c.logged));
        }
    }
}

} // namespace
} // namespace brimble
