#include "AppTest.h"
#include "GamePlayers.h"
#include "ReplyShape.h"
#include "Router.h"

#include <gtest/gtest.h>

#include <cstddef>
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
        {"every member", R"({"list":[{"id":"a","price":1,"mark":true},{"id":"b","price":2.5}],"total":{"count":2}})",
            {}},
        {"extra members", R"({"list":[{"id":"a","price":1,"count":1,"mark":0}],"total":{"count":1,"x":0},"y":1})", {}},
        {"a member missing in one entry", R"({"list":[{"id":"a","price":1,"mark":1},{"id":"b"}],"total":{"count":2}})",
            {"list[1].price: missing"}},
        {"wrong kinds", R"({"list":[{"id":7,"price":"1","mark":1}],"total":{"count":true}})",
            {"list[0].id: not a text", "list[0].price: not a number", "total.count: not a number"}},
        {"the mark on no entry", R"({"list":[{"id":"a","price":1}],"total":{"count":1}})",
            {"list[].mark: carried by no entry"}},
        {"no list", R"({"list":{"id":"a"},"total":{"count":1}})",
            {"list: not a list", "list: not a list", "list: not a list", "list: not a list"}},
        {"an empty list", R"({"list":[],"total":{"count":0}})",
            {"list[].id: carried by no entry", "list[].price: carried by no entry",
                "list[].mark: carried by no entry"}},
        {"nothing", R"({})",
            {"list: missing", "list: missing", "list: missing", "list[].mark: carried by no entry", "total: missing"}},
        {"an entry that is no object", R"({"list":[3],"total":{"count":1}})",
            {"list[0]: not an object", "list[0]: not an object", "list[0]: not an object"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replyShapeFaults(json::parse(c.reply), packs), c.faults) << c.name;
    // Lists within lists, and a list's own entries.
    EXPECT_EQ(
        replyShapeFaults(json::parse(R"({"rows":[{"names":["a"]},{"names":["b",3]}]})"), {{"rows[].names[]", K::Text}}),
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

// The live tables write "{}" for each entry of a map keyed by ids ("event{}.name"). The checker
// walks lists, so each such map of the reply becomes the list of its entries, in their order, and
// the members walk it as "[]": a mark some entries lack is then still a fault only when none
// carries it.
std::string asLists(std::string path)
{
    for (std::size_t at = path.find("{}"); at != std::string::npos; at = path.find("{}", at))
        path.replace(at, 2, "[]");
    return path;
}

void listMaps(json& node, const std::vector<std::string>& steps, std::size_t step)
{
    if (step == steps.size() || !node.is_object())
        return;
    std::string name = steps[step];
    const bool map = name.ends_with("{}");
    const bool list = name.ends_with("[]");
    if (map || list)
        name.resize(name.size() - 2);
    auto found = node.find(name);
    if (found == node.end())
        return;
    if (map && found->is_object()) {
        json entries = json::array();
        for (auto& [key, value] : found->items())
            entries.push_back(value);
        *found = std::move(entries);
    }
    if (!map && !list) {
        listMaps(*found, steps, step + 1);
        return;
    }
    if (found->is_array()) {
        for (auto& entry : *found)
            listMaps(entry, steps, step + 1);
    }
}

Lines mapShapeFaults(json reply, const ReplyShape& shape)
{
    ReplyShape lists;
    for (const auto& member : shape) {
        std::vector<std::string> steps;
        std::size_t start = 0;
        for (std::size_t dot = member.path.find('.'); dot != std::string::npos; dot = member.path.find('.', start)) {
            steps.push_back(member.path.substr(start, dot - start));
            start = dot + 1;
        }
        steps.push_back(member.path.substr(start));
        listMaps(reply, steps, 0);
        lists.push_back({asLists(member.path), member.kind, member.sometimes});
    }
    return replyShapeFaults(reply, lists);
}

TEST(ReplyShape, TheLiveTablesMapsAreWalkedEntryByEntry)
{
    const ReplyShape shape {
        {"event{}.name", K::Text}, {"event{}.users{}.score", K::Number}, {"event{}.users{}.badge", K::Object, true}};
    struct Case {
        const char* name;
        const char* reply;
        Lines faults;
    } cases[] {
        {"two events, one badge",
            R"({"event":{"a":{"name":"A","users":{"u":{"score":1,"badge":{}},"v":{"score":2}}},"b":{"name":"B","users":{}}}})",
            {}},
        {"a member missing in one entry", R"({"event":{"a":{"users":{"u":{"score":"1","badge":{}}}}}})",
            {"event[0].name: missing", "event[0].users[0].score: not a number"}},
        {"no map", R"({"event":[]})",
            {"event[].name: carried by no entry", "event[].users[].score: carried by no entry",
                "event[].users[].badge: carried by no entry"}},
        {"the mark on no entry", R"({"event":{"a":{"name":"A","users":{"u":{"score":1}}}}})",
            {"event[].users[].badge: carried by no entry"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapShapeFaults(json::parse(c.reply), shape), c.faults) << c.name;
}

class LiveRepliesTest : public testing::AppTest {
protected:
    LiveRepliesTest()
        : AppTest("devserver-live-replies")
    {
    }
    json live(const std::string& path, httplib::Params form) const
    {
        form.emplace("authToken", token);
        form.emplace("apiVersion", "1.3.0");
        auto result = client(app->service("platform")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path;
        return json::parse(result->body);
    }
    std::string token;
};

// Every tournament reply the platform's table describes, asked for by a live player who has
// earned a badge, on boards where others have none, carries the members listed for it.
TEST_F(LiveRepliesTest, EveryDescribedReplyCarriesItsMembers)
{
    token = control("/users", {{"userId", "fay"}, {"username", "fay"}})["authToken"].get<std::string>();
    GamePlayers(app->database()).ensure("fay", {{"cash", 0}, {"powerups", 0}, {"flags", {{"isLiveUser", true}}}});
    const json everyReward
        = json::array({{{"fromRank", 1}, {"toRank", 1}, {"coins", 10}, {"powerUps", 1}, {"vipDays", 1}, {"xp", 5},
                           {"tickets", 1}, {"badges", json::array({"rock"})}},
            {{"fromRank", 2}, {"toRank", 9}}});
    // A finished event whose badge fay collects, then the running one the list and the board show.
    control("/live/events",
        {{"id", "done"}, {"startIn", -100}, {"endIn", -50}, {"completeIn", -10}, {"rewards", everyReward},
            {"badge", "rock"}});
    control("/live/standing", {{"userId", "fay"}, {"eventId", "done"}, {"score", 10}});
    const json collected = live("/api/live-events/collect", {{"eventId", "done"}});
    ASSERT_FALSE(collected.contains("error")) << collected.dump();
    control("/live/events",
        {{"id", "ev"}, {"startIn", -10}, {"endIn", 3600}, {"completeIn", 3900}, {"playlists", {{"p1", "Pop"}}},
            {"rewards", everyReward},
            {"bots",
                json::array({{{"name", "Bot"}, {"answers", json::array({{{"isRight", true}, {"time", 900}}})}}})}});
    control("/live/standing", {{"userId", "fay"}, {"eventId", "ev"}, {"score", 40}});
    const json round = live("/api/live-events/quiz/get", {{"eventId", "ev"}, {"playlistId", "p1"}});
    ASSERT_TRUE(round.contains("quiz")) << round.dump();
    json answers = json::array();
    for (int i = 0; i < 10; ++i)
        answers.push_back({{"isRight", true}, {"time", 800}, {"score", 0}, {"powerups", nullptr}});

    // The collection asked again answers the board without paying twice.
    const std::map<std::string, httplib::Params> requests {
        {"/api/live-events/get", {}},
        {"/api/live-events/quiz/finish",
            {{"quizId", round["quiz"]["id"].get<std::string>()}, {"answers", answers.dump()}}},
        {"/api/live-events/leaderboard/get", {{"eventId", "ev"}}},
        {"/api/live-events/collect", {{"eventId", "done"}}},
    };
    auto described = app->service("platform")->routes().describedReplies();
    std::set<std::string> checked;
    for (const auto& reply : described) {
        SCOPED_TRACE(reply.path);
        auto request = requests.find(reply.path);
        ASSERT_NE(request, requests.end()) << "a described reply with no request here to check it";
        ASSERT_EQ(reply.method, "POST");
        json answer = live(reply.path, request->second);
        ASSERT_FALSE(answer.contains("error")) << answer.dump();
        EXPECT_EQ(mapShapeFaults(answer, *reply.shape), Lines {}) << answer.dump();
        checked.insert(reply.path);
    }
    EXPECT_EQ(checked.size(), requests.size()) << "every request here names a described reply";
}

} // namespace
} // namespace devserver
