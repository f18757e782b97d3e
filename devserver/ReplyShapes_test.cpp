/*
 * Tests the shape checker on small JSON texts, then uses it on replies of running game and
 * platform services. The game test seeds players, rounds and offers through control requests, asks
 * for the described routes and compares the routes asked with the routes described. The tournament
 * test does the same for the platform's table, whose maps mapShapeFaults first turns into lists
 * for replyShapeFaults to walk. Order matters in both: seeding comes before the requests, and some
 * requests reuse ids from earlier answers.
 */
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

// The members are walked one by one in the order of packs, and the expected lines follow that
// order, since the vectors are compared element by element.
TEST(ReplyShape, NamesEachMemberAReplyMissesOrCarriesInAnotherKind)
{
    const ReplyShape packs {{"list", K::List}, {"list[].id", K::Text}, {"list[].price", K::Number},
        {"list[].mark", K::Any, true}, {"total.count", K::Number}};
    // Repeated lines are expected: each of the four paths through "list" meets the same broken
    // parent and reports it. Where the list is empty instead, "list" itself passes and just the
    // three paths below it go uncarried.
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
    // A reply that is itself a list or a map, maps keyed by ids, and lists within them.
    struct Walked {
        const char* reply;
        ReplyShape shape;
        Lines faults;
    } walked[] {
        {R"([{"type":"a"},{"type":3}])", {{"[].type", K::Text}}, {"[1].type: not a text"}},
        {R"({"type":"a"})", {{"[].type", K::Text}}, {"the reply: not a list"}},
        {R"({"101":["1","2"],"102":[3]})", {{"{}", K::List}, {"{}[]", K::Text}}, {"{102}[0]: not a text"}},
        {R"({"data":{"u":{"name":"A"},"v":{}}})", {{"data{}.name", K::Text}}, {"data{v}.name: missing"}},
        {R"({"data":[]})", {{"data{}.name", K::Text}}, {"data: not an object"}},
        {R"({"data":{}})", {{"data{}.name", K::Text}}, {"data{}.name: carried by no entry"}},
        {R"({"rows":[[1],[2,"x"]]})", {{"rows[][]", K::Number}}, {"rows[1][1]: not a number"}},
    };
    for (const auto& c : walked)
        EXPECT_EQ(replyShapeFaults(json::parse(c.reply), c.shape), c.faults) << c.reply;
}

// A description is tied to method and path together: "/c" was never added, and "/a" was added for
// POST but not for GET, so both throw. Only "/b" comes back from describedReplies, although "/a"
// is a route too.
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

// Every route of the game server has its reply described, and each, asked for as a signed-in
// player would ask on seeded data, carries the members listed for it: a member the seed leaves out
// fails here as much as one the server misses.
TEST_F(GameRepliesTest, EveryRouteIsDescribedAndEachReplyCarriesItsMembers)
{
    // Every service answers these two, which the game never calls.
    EXPECT_EQ(app->service("game")->routes().undescribedRoutes(), (Lines {"* /echo", "* /redirect"}));
    // Keyed by method and path, the same string check builds. The pointers are used long after
    // this loop, so the shapes must stay where they are while the test runs.
    std::map<std::string, const ReplyShape*> shapes;
    for (const auto& reply : app->service("game")->routes().describedReplies())
        shapes[reply.method + " " + reply.path] = reply.shape;

    // The players: fay asks; gil, a social-network friend, started a round against her and plays
    // the profile she looks at; kim waits for her turn, max played a whole round with her; hal,
    // ivy, jo and lou never met her, and are her best matches.
    auto seed = [&](json account) {
        // An account takes two steps: the control request creates it and gives the platform's
        // token, which the game's own request exchanges for the player's id and token there. get
        // throws on anything but a text, so a failed account stops the test at once.
        const std::string platformToken = control("/users", account)["authToken"].get<std::string>();
        json payload = post("/user/get-create-grando/", {{"authToken", platformToken}});
        return Player {
            payload["user"]["id"].get<std::string>(), payload["user"]["token"].get<std::string>(), platformToken};
    };
    // The pending address is the one verify-email names further down, and gil's facebookId is the
    // one the friends and report requests name.
    const Player fay = seed({{"username", "fay"}, {"firstName", "Fay"}, {"lastName", "Moss"},
        {"email", "fay@example.com"}, {"pendingEmails", {"fay.new@example.com"}}, {"facebookId", "1001"}});
    const Player gil = seed({{"username", "gil"}, {"firstName", "Gil"}, {"facebookId", "1002"}});
    const Player kim = seed({{"username", "kim"}});
    const Player max = seed({{"username", "max"}});
    for (const char* name : {"hal", "ivy", "jo", "lou"})
        seed({{"username", name}});
    control("/game/players/" + fay.id, {{"cash", 10000}});
    // A playlist of the shop's own, so that the catalogue carries the player's experience on one.
    ASSERT_FALSE(call(fay, "/user/genre/add", {{"genreId", "10184"}}).contains("error"));
    control("/game/challenges", {{"userId", gil.id}, {"opponentId", fay.id}, {"state", "secondPlayerTurn"}});
    control("/game/challenges", {{"userId", fay.id}, {"opponentId", kim.id}, {"state", "secondPlayerTurn"}});
    control("/game/challenges", {{"userId", max.id}, {"opponentId", fay.id}, {"state", "completed"}});
    control("/game/weeks",
        {{"userId", fay.id}, {"opponentId", max.id},
            {"weeks", json::array({{{"weeksAgo", 1}, {"userWins", 2}, {"opponentWins", 1}}})}});
    control("/game/achievements", {{"userId", gil.id}, {"progress", {{"quizzer", 12}}}});
    json liked = json::array();
    // gil gets twelve songs, 101 to 112, and fay only 101, so the is-liking request for both
    // players and the songs 101 and 102 meets a like as well as its absence.
    for (int song = 101; song <= 112; ++song)
        liked.push_back(std::to_string(song));
    control("/game/likes", {{"userId", gil.id}, {"songs", liked}});
    control("/game/likes", {{"userId", fay.id}, {"songs", json::array({"101"})}});
    control("/music/concerts", {{"artist", "Ada"}, {"event", json::object()}});
    // Nine cells, of which the one at index 4 is a playlist and the other eight are coins. The
    // winner is 4 as well, which picks the playlist, the one cell with picUrl and genreId.
    json board = json::array();
    for (int i = 0; i < 9; ++i)
        board.push_back(i == 4 ? json {{"label", "Playlist 2"}, {"frameName", ""}, {"picUrl", "cover.png"},
                            {"name", {{"en", "Playlist 2"}}}, {"genreId", "2"}}
                               : json {{"label", "10"}, {"frameName", "smCoins"}, {"name", {{"en", "10 coins"}}}});
    control("/game/daily-bonus", {{"userId", fay.id}, {"items", board}, {"winner", 4}});

    std::set<std::string> checked;
    // The route's reply to `who` (a document fetched with the player in its query, a form posted
    // with the player's id and token), held against its description.
    auto check
        = [&](const std::string& method, const std::string& path, httplib::Params form, const Player* who = nullptr) {
              SCOPED_TRACE(method + " " + path);
              json answer;
              // form is the lambda's own copy, so the two credentials can be added to it. Without
              // a player the document is asked for bare, as the categories are.
              if (method == "GET") {
                  if (who) {
                      form.emplace("userId", who->id);
                      form.emplace("authToken", who->token);
                  }
                  auto got = client(app->service("game")->url()).Get(path, form, httplib::Headers {});
                  EXPECT_TRUE(got && got->status == 200);
                  // A failed fetch leaves a null answer, which is then held against the shape like
                  // any other. The remaining routes are still asked, since EXPECT does not end the
                  // test.
                  answer = got && got->status == 200 ? json::parse(got->body) : json();
              } else {
                  answer = who ? call(*who, path, form) : post(path, form);
              }
              // Recorded before the lookup, whether or not the route has a description; a route
              // without one fails just below and does not enter the comparison at the end, which
              // starts from shapes.
              checked.insert(method + " " + path);
              auto shape = shapes.find(method + " " + path);
              if (shape == shapes.end()) {
                  ADD_FAILURE() << "no description";
                  return answer;
              }
              // A reply may be a list at its top, so only an object is searched for "error". The
              // answer is printed whole, because a fault line gives the place but not the value
              // there.
              EXPECT_FALSE(answer.is_object() && answer.contains("error")) << answer.dump();
              EXPECT_EQ(replyShapeFaults(answer, *shape->second), Lines {}) << answer.dump();
              return answer;
          };

    // The start: the version check, the record, the catalogue and the player's flags.
    check("POST", "/version/", {});
    // Sent with the platform's token and no player, since this is the request that hands out the
    // game's own id and token.
    check("POST", "/user/get-create-grando/", {{"authToken", fay.platformToken}});
    check("POST", "/user/data/", {}, &fay);
    check("GET", "/user/genre/categories", {});
    check("GET", "/user/genre/shop", {}, &fay);
    check("GET", "/user/genre/list", {}, &fay);
    check("POST", "/user/config/", {}, &fay);
    // The three flag requests build on each other: "seen" is set, read and then deleted, so that
    // the read has a flag to show.
    check("POST", "/user/flags/update/", {{"flags", R"({"seen":true})"}}, &fay);
    check("POST", "/user/flags/get/", {}, &fay);
    check("POST", "/user/flags/delete/", {{"flags", R"(["seen"])"}}, &fay);
    check("POST", "/user/grandwell/authenticate/", {}, &fay);
    check("POST", "/user/ping/", {}, &fay);
    check("POST", "/user/pushToken/", {{"deviceType", "ios"}, {"pushToken", "t"}}, &fay);

    // The account's settings and mails.
    check("POST", "/user/update/", {{"description", "Hello"}}, &fay);
    check("POST", "/user/updatepassword/", {{"password", "secret"}}, &fay);
    check("POST", "/user/check-email/", {{"email", "new@example.com"}});
    check("POST", "/user/check-login/", {{"login", "nobody"}});
    check("POST", "/user/passwordemail/", {{"email", "fay@example.com"}});
    check("POST", "/user/verify-email/", {{"email", "fay.new@example.com"}, {"mailType", "validation"}}, &fay);
    check("POST", "/user/rate-feedback/", {{"feedback", "Fun"}, {"rate", "5"}}, &fay);
    check("POST", "/user/updatepush-status/", {{"shouldPush", "true"}}, &fay);
    check("POST", "/user/updatefilter-chat-status/", {{"filterChatStatus", "true"}}, &fay);

    // The shop: power-ups, playlists and their songs, the free playlists.
    check("POST", "/user/powerup/get", {}, &fay);
    check("POST", "/user/powerup/add", {{"productId", "powerup_3"}}, &fay);
    check("POST", "/user/powerup/use", {}, &fay);
    check("POST", "/user/genre/add", {{"genreId", "1"}}, &fay);
    check("POST", "/user/genre/deactivate", {{"genreId", "5"}}, &fay);
    check("POST", "/user/genre/activate", {{"genreId", "5"}}, &fay);
    check("POST", "/user/freePlaylist/add", {}, &fay);
    // Form values are texts, so lists travel as JSON text: here five ids written out, elsewhere
    // the dump of an array.
    check("POST", "/user/freePlaylist/invite-friends",
        {{"InvitedFacebookFriendsForPlaylist", R"(["11","12","13","14","15"])"}}, &fay);
    check("POST", "/user/genre/details", {{"genreId", "1"}}, &fay);
    check("POST", "/music/playlists/song-details/", {{"genreId", "1"}, {"page", "0"}}, &fay);

    // The rounds, the chat and the opponents.
    const json round = check("POST", "/quiz/get/", {{"opponentId", gil.id}}, &fay);
    json answers = json::array();
    // Each answer gives back the answerIndex its question came with, and the number of answers
    // follows the questions sent. The finish request therefore has to come after the get, for the
    // same opponent.
    for (std::size_t i = 0; i < round["quiz"]["questions"].size(); ++i)
        answers.push_back({{"answerTime", 1500}, {"answerIndex", round["quiz"]["questions"][i]["answerIndex"]}});
    check("POST", "/quiz/finish/", {{"opponentId", gil.id}, {"answers", answers.dump()}}, &fay);
    check("POST", "/quiz/stats/", {{"opponentId", max.id}}, &fay);
    check("POST", "/user/nudge/", {{"opponentId", kim.id}}, &fay);
    check("POST", "/user/nudge-batch/", {{"opponentIds", json::array({kim.id}).dump()}}, &fay);
    check("POST", "/chat/get", {{"opponentId", max.id}}, &fay);
    check("POST", "/chat/send", {{"opponentId", max.id}, {"message", "Hi"}}, &fay);
    check("POST", "/chat/send-grando/", {{"opponentId", max.id}, {"message", "Hi again"}}, &fay);
    check("POST", "/achievement/progress/", {}, &fay);
    check("POST", "/best-matches/matches/", {}, &fay);
    // The shuffle below takes its opponent from the first entry of this answer, so details must
    // not be empty; the four players who never met fay are seeded for that.
    const json matches = call(fay, "/best-matches/matches/");
    check("POST", "/best-matches/details/", {{"opponentIds", json::array({gil.id, max.id}).dump()}}, &fay);
    check("POST", "/best-matches/shuffle/", {{"opponentId", matches["details"][0]["id"].get<std::string>()}}, &fay);
    check("POST", "/user/profile/details/", {{"profileId", gil.id}}, &fay);
    check("POST", "/user/profile/opponent-details/", {{"profileId", gil.id}}, &fay);
    check("POST", "/user/friends/select/", {{"playingFriends", R"(["1002"])"}}, &fay);
    check("POST", "/user/profile/report/", {{"fbId", "1002"}}, &fay);
    check("POST", "/quiz/delete/", {{"opponentId", kim.id}}, &fay);

    // The songs.
    check("POST", "/user/likes/is-liking/",
        {{"users", json::array({fay.id, gil.id}).dump()}, {"songs", R"(["101","102"])"}}, &fay);
    check("POST", "/user/likes/like/", {{"songs", R"(["103"])"}}, &fay);
    check("POST", "/user/likes/unlike/", {{"songs", R"(["103"])"}}, &fay);
    check("POST", "/user/albumid/", {{"albumId", "album"}}, &fay);
    check("POST", "/youtube/permalink/", {{"songId", "101"}}, &fay);
    check("POST", "/music/songs/details/", {{"profileId", gil.id}, {"page", "0"}}, &fay);
    check("POST", "/music/bandsintown/", {{"artists", R"(["Ada","Bo"])"}}, &fay);
    check("POST", "/music/songs/report/", {{"song", "101"}, {"reason", "Other"}}, &fay);
    check("POST", "/analytics/events/", {{"events", "[]"}}, &fay);

    // The offers, the campaigns and the daily spin.
    check("POST", "/interstitial/playlists/", {}, &fay);
    check("POST", "/interstitial/new-playlists/", {}, &fay);
    check("POST", "/interstitial/mobile-version-email/", {{"emailAddress", "fay@example.com"}}, &fay);
    check("POST", "/interstitial/mobile-version-text/", {{"phoneNumber", "5550100"}}, &fay);
    check("POST", "/interstitial/one-time-offer/", {{"offerType", "4stars"}}, &fay);
    // The log event passes on the ref of the playlist just featured. value falls back to an empty
    // text when the playlist has no ref, so the event is still sent.
    const json featured = check("POST", "/campaign/featured-playlist/", {{"isPremium", "false"}}, &fay);
    check("POST", "/campaign/featured-playlist/log-event/",
        {{"ref", featured["featuredPlaylist"].value("ref", std::string())}, {"type", "interView"}});
    check("POST", "/campaign/track/", {{"clicks", "1"}, {"cId", "c1"}});
    check("POST", "/user/daily-bonus/claim/", {}, &fay);
    check("POST", "/user/daily-bonus/trade/", {}, &fay);
    check("POST", "/analytics/increment-counter/", {{"counter", "opened"}});

    // Last, as it ends every session of the player.
    check("POST", "/user/logout/", {{"deviceType", "ios"}}, &fay);

    // check reports a route without a description; this loop finds the reverse, a description
    // without a check. Collecting the names first puts them all in one failure.
    std::vector<std::string> unchecked;
    for (const auto& [route, shape] : shapes)
        if (!checked.contains(route))
            unchecked.push_back(route);
    EXPECT_EQ(unchecked, Lines {}) << "a described reply with no request here to check it";
}

// The live tables write "{}" for each entry of a map keyed by ids ("event{}.name"). The checker
// walks lists, so each such map of the reply becomes the list of its entries, in their order, and
// the members walk it as "[]": a mark some entries lack is then still a fault only when none
// carries it.
std::string asLists(std::string path)
{
    // Both suffixes are two characters long, so a replacement moves nothing after it and the
    // search can go on from the same place: "event{}.users{}.score" becomes
    // "event[].users[].score".
    for (std::size_t at = path.find("{}"); at != std::string::npos; at = path.find("{}", at))
        path.replace(at, 2, "[]");
    return path;
}

// Rewrites in place the maps that one path passes through, from the reply's top down. A map
// becomes an array of its values and loses its keys, so faults name its entries by number. One
// already converted for an earlier path is just walked, which lets paths share a parent:
// "event{}.name" converts event, and "event{}.users{}.score" then converts users in each entry. A
// step may have one suffix at most. A member that is absent or of another kind is left as it is
// for the checker.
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
        // The values are copied out before the assignment replaces the object they live in. This
        // json type keeps its members sorted by key, so entry 0 is the smallest key, "a" before
        // "b".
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

// Takes the reply by value, since listMaps rewrites it. The paths of all members are converted
// before the one call of replyShapeFaults, so those sharing a map all find it as a list. Kind and
// mark pass over unchanged.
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

// In the first case event "b" has no users, yet no score is missing, since those under "a" carry
// that member. An empty array in place of the map goes through the conversion untouched and ends
// as three members carried by no entry.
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
    // Posts to the platform as the test's player. form is a copy that gets the token and the
    // version, so callers pass just what their route needs. A missing reply throws, as there is no
    // body to parse, while a status other than 200 is recorded as a failure and the body is parsed
    // all the same.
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
    // Empty until the test body stores fay's token, which has to happen before the first call of
    // live.
    std::string token;
};

// Every tournament reply the platform's table describes, asked for by a live player who has
// earned a badge, on boards where others have none, carries the members listed for it.
TEST_F(LiveRepliesTest, EveryDescribedReplyCarriesItsMembers)
{
    token = control("/users", {{"userId", "fay"}, {"username", "fay"}})["authToken"].get<std::string>();
    GamePlayers(app->database()).ensure("fay", {{"cash", 0}, {"powerups", 0}, {"flags", {{"isLiveUser", true}}}});
    // The entry for rank 1 holds six rewards and the one for ranks 2 to 9 none, so the boards have
    // entries with and without them. Both events use this list.
    const json everyReward
        = json::array({{{"fromRank", 1}, {"toRank", 1}, {"coins", 10}, {"powerUps", 1}, {"vipDays", 1}, {"xp", 5},
                           {"tickets", 1}, {"badges", json::array({"rock"})}},
            {{"fromRank", 2}, {"toRank", 9}}});
    // A finished event whose badge fay collects, then the running one the list and the board show.
    control("/live/events",
        {{"id", "done"}, {"startIn", -100}, {"endIn", -50}, {"completeIn", -10}, {"rewards", everyReward},
            {"badge", "rock"}});
    control("/live/standing", {{"userId", "fay"}, {"eventId", "done"}, {"score", 10}});
    // The standing has to be there before the collection. A failure ends the test here, because
    // the replies checked later are to show the badge.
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
    // The platform's table decides the order of the requests, not the map above. None of them may
    // count on another having run, which is why the quiz was opened and the badge collected
    // beforehand.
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
    // checked holds only paths found in requests, so equal sizes mean that no request was left
    // over.
    EXPECT_EQ(checked.size(), requests.size()) << "every request here names a described reply";
}

} // namespace
} // namespace devserver
