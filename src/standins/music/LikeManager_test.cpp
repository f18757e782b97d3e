/*
 * Checks how LikeManager pairs a question with its answer, using a game server part that stores
 * the callback instead of calling it. The tests thus choose when, and in which order, replies
 * arrive, and isLikedDataReady() shows whether results are waiting or ready. Captured log lines
 * tell a rejected reply from one that merely holds no like.
 */
#include "music/LikeManager.h"

#include "app/log/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// isLiked() is a template that needs only getBackEndLikeId() from its argument.
struct Liked {
    std::string getBackEndLikeId() const { return id; }
    std::string id;
};

class LikeManagerTest : public ::testing::Test {
protected:
    LikeManagerTest()
    {
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
    }
    // The console function captures this fixture, so it must not stay installed after it.
    ~LikeManagerTest() override { Logger::resetForTesting(); }

    // Asks, and keeps the game server part's callback for the test to answer.
    void ask()
    {
        manager.isLiked(rt::Value::array({"s1", "s2"}), "me",
            [this](const std::string& user, const rt::Value& ids, auto callback, auto) {
                askedUser = user;
                askedIds = ids;
                answer = std::move(callback);
            });
    }

    LikeManager manager;
    std::string askedUser;
    rt::Value askedIds;
    ILikeManager::Callback answer;
    std::vector<std::string> logged;
};

TEST_F(LikeManagerTest, TheAnswerBecomesTheResultsOfTheQuestion)
{
    struct Case {
        const char* name;
        rt::Value reply;
        bool meLikesS1;
        bool logged;
    };
    // The list [7] passes the shape check, so nothing is logged, but isLiked() compares strings
    // only. The last three replies fail the check and become null data, which reads as no like.
    const Case cases[] = {
        {"text", rt::Value(R"({"s1":["me","opp"],"s2":[]})"), true, false},
        {"an object", rt::Value::object({{"s1", rt::Value::array({"me"})}}), true, false},
        {"a number id never matches", rt::Value(R"({"s1":[7]})"), false, false},
        {"no JSON", rt::Value("<html>"), false, true},
        {"a list", rt::Value(R"(["s1"])"), false, true},
        {"a member that is no list", rt::Value(R"({"s1":"me"})"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // Drops the previous case's results, so the callback below has to wait again.
        ask();
        EXPECT_EQ(askedUser, "me");
        std::shared_ptr<IsLikedSearchResults> results;
        manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>& r) { results = r; });
        EXPECT_FALSE(results);
        answer(c.reply);
        ASSERT_TRUE(results);
        EXPECT_EQ(results->isLiked(Liked {"s1"}, "me"), c.meLikesS1);
        EXPECT_EQ(!logged.empty(), c.logged);
        // Ready now: a later callback runs at once.
        bool again = false;
        manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>& r) { again = r == results; });
        EXPECT_TRUE(again);
    }
}

TEST_F(LikeManagerTest, ANewQuestionDropsTheEarlierAnswerAndItsWaitingCallback)
{
    ask();
    // Copied because the second ask() overwrites the stored callback.
    auto first = answer;
    int calls = 0;
    manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>&) { ++calls; });
    ask();
    // This reply carries generation 1 while the manager is at 2, so it is ignored.
    first(rt::Value(R"({"s1":["me"]})"));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager.results());
    std::shared_ptr<IsLikedSearchResults> results;
    manager.isLikedDataReady([&](const std::shared_ptr<IsLikedSearchResults>& r) { results = r; });
    answer(rt::Value(R"({"s2":["me"]})"));
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->isLiked(Liked {"s2"}, "me"));
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace brimble
