#include "AppTest.h"
#include "ReplyShape.h"
#include "Router.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace devserver {
namespace {

using json = nlohmann::json;
using K = ReplyMember::Kind;
using Lines = std::vector<std::string>;

TEST(ReplyShape, NamesEachMemberAReplyMissesOrCarriesInAnotherKind)
{
    const ReplyShape packs {{"list", K::List}, {"list[].id", K::Text}, {"list[].price", K::Number},
        {"list[].mark", K::Any, true}, {"total.count", K::Number}};
    struct Case {
        const char* name;
        const char* reply;
        Lines faults;
    } cases[] {
        {"every member", R"({"list":[{"id":"a","price":1,"mark":true},{"id":"b","price":2.5}],"total":{"count":2}})", {}},
        {"extra members", R"({"list":[{"id":"a","price":1,"count":1,"mark":0}],"total":{"count":1,"x":0},"y":1})", {}},
        {"a member missing in one entry",
            R"({"list":[{"id":"a","price":1,"mark":1},{"id":"b"}],"total":{"count":2}})", {"list[1].price: missing"}},
        {"wrong kinds", R"({"list":[{"id":7,"price":"1","mark":1}],"total":{"count":true}})",
            {"list[0].id: not a text", "list[0].price: not a number", "total.count: not a number"}},
        {"the mark on no entry", R"({"list":[{"id":"a","price":1}],"total":{"count":1}})",
            {"list[].mark: carried by no entry"}},
        {"no list", R"({"list":{"id":"a"},"total":{"count":1}})",
            {"list: not a list", "list: not a list", "list: not a list", "list: not a list"}},
        {"an empty list", R"({"list":[],"total":{"count":0}})",
            {"list[].id: carried by no entry", "list[].price: carried by no entry", "list[].mark: carried by no entry"}},
        {"nothing", R"({})",
            {"list: missing", "list: missing", "list: missing", "list[].mark: carried by no entry", "total: missing"}},
        {"an entry that is no object", R"({"list":[3],"total":{"count":1}})",
            {"list[0]: not an object", "list[0]: not an object", "list[0]: not an object"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replyShapeFaults(json::parse(c.reply), packs), c.faults) << c.name;
    // Lists within lists, and a list's own entries.
    EXPECT_EQ(replyShapeFaults(json::parse(R"({"rows":[{"names":["a"]},{"names":["b",3]}]})"), {{"rows[].names[]", K::Text}}),
        Lines {"rows[1].names[1]: not a text"});
}

TEST(ReplyShape, OnlyAnAddedRouteTakesADescription)
{
    Router routes;
    routes.add("POST", "/a", [](Call&) { return Reply::json(nlohmann::ordered_json::object()); });
    routes.add("POST", "/b", [](Call&) { return Reply::json(nlohmann::ordered_json::object()); });
    EXPECT_THROW(routes.describeReply("POST", "/c", {{"x", K::Any}}), std::invalid_argument);
    EXPECT_THROW(routes.describeReply("GET", "/a", {{"x", K::Any}}), std::invalid_argument);
    routes.describeReply("POST", "/b", {{"x", K::Any}});
    auto described = routes.describedReplies();
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].path, "/b");
    EXPECT_EQ(described[0].shape->front().path, "x");
}

class GameRepliesTest : public testing::AppTest {
protected:
    GameRepliesTest()
        : AppTest("devserver-replies")
    {
    }
};

// Every reply the game server's table describes, asked for as a signed-in player would ask,
// carries the members listed for it.
TEST_F(GameRepliesTest, EveryDescribedReplyCarriesItsMembers)
{
    // How each described reply is asked for: a form posted with the player's id and session token
    // besides what is named, or a document fetched as it stands.
    struct Request {
        std::string method;
        httplib::Params form;
    };
    const std::map<std::string, Request> requests {
        {"/user/powerup/get", {"POST", {}}},
        {"/interstitial/playlists/", {"POST", {}}},
        {"/interstitial/new-playlists/", {"POST", {}}},
        {"/user/genre/categories", {"GET", {}}},
    };
    auto fetch = [this](const std::string& path) {
        auto got = client(app->service("game")->url()).Get(path, httplib::Params {}, httplib::Headers {});
        EXPECT_TRUE(got && got->status == 200) << path;
        return got && got->status == 200 ? json::parse(got->body) : json();
    };
    Player fay = player("fay");
    auto described = app->service("game")->routes().describedReplies();
    ASSERT_FALSE(described.empty());
    std::set<std::string> checked;
    for (const auto& reply : described) {
        SCOPED_TRACE(reply.path);
        auto request = requests.find(reply.path);
        ASSERT_NE(request, requests.end()) << "a described reply with no request here to check it";
        ASSERT_EQ(reply.method, request->second.method);
        json answer = reply.method == "GET" ? fetch(reply.path) : call(fay, reply.path, request->second.form);
        ASSERT_FALSE(answer.contains("error")) << answer.dump();
        EXPECT_EQ(replyShapeFaults(answer, *reply.shape), Lines {}) << answer.dump();
        checked.insert(reply.path);
    }
    EXPECT_EQ(checked.size(), requests.size()) << "every request here names a described reply";
}

} // namespace
} // namespace devserver
