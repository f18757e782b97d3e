// The client's records against the local game server's own route table: each reply the table
// describes and a record reads is asked for on seeded data and read through that record, so that a
// member the server sends in a shape the record drops shows here, not on a player's screen. The
// one client test that links the server's parts, for its table; the server still shares no code
// with the client.
#include "logic/vo/Achievement.h"
#include "logic/vo/AdvertisedPlaylist.h"
#include "logic/vo/BestMatches.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/NewReleasePlaylist.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/PlaylistSongPage.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/ProfileDetails.h"
#include "logic/vo/ShopHomeSection.h"
#include "logic/vo/UserConfig.h"
#include "logic/vo/WeeklyStats.h"

#include "core/log/Logger.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"

#include "AppTest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brimble {
namespace {

using json = nlohmann::json;
using Lines = std::vector<std::string>;

// The length of a reply's list, 0 for what is no list.
std::size_t lengthOf(const rt::Value& list)
{
    return list.isArray() ? list.asArray()->length() : 0;
}

// What a record's reading of a reply misses: a fault per line, none when it read every entry.
using Reader = std::function<Lines(const rt::Value& reply)>;

// What a reader that drops the entries it cannot read missed of `list`: nothing when it kept each
// entry of a list that has some, as a list of none exercises no reading.
Lines keptAll(std::size_t kept, const rt::Value& list, const std::string& what)
{
    if (lengthOf(list) == 0)
        return {what + ": no entry to read"};
    if (kept != lengthOf(list))
        return {what + ": read " + std::to_string(kept) + " of " + std::to_string(lengthOf(list))};
    return {};
}

class ServedReplyRecordsTest : public devserver::testing::AppTest {
protected:
    ServedReplyRecordsTest()
        : AppTest("served-reply-records")
    {
    }
    void TearDown() override
    {
        Logger::logCallback = nullptr;
        rt::testing::resetAll();
        AppTest::TearDown();
    }

    // The route's reply to `who` as the client receives it, the body's own text parsed by the
    // client's reader: a document fetched with the player in its query, a form posted with the
    // player's id and token.
    rt::Value ask(const std::string& method, const std::string& path, httplib::Params form, const Player& who)
    {
        form.emplace("userId", who.id);
        form.emplace("authToken", who.token);
        auto game = client(app->service("game")->url());
        httplib::Result got = method == "GET" ? game.Get(path, form, httplib::Headers {}) : [&] {
            form.emplace("v", "1");
            form.emplace("version", "2.4.0");
            return game.Post(path, form);
        }();
        if (!got || got->status != 200) {
            ADD_FAILURE() << "no answer";
            return rt::Value::null();
        }
        return rt::JSON::parse(got->body);
    }
};

// Every described game reply a record reads, asked for as a signed-in player on seeded data, reads
// whole: the reader keeps every entry and logs no warning or error. A reply the client reads with
// no record is listed as such, so that a route added to the table is noticed here.
TEST_F(ServedReplyRecordsTest, EachDescribedReplyARecordReadsReadsWhole)
{
    // fay asks; gil started a round against her and has a profile with likes and a badge; max
    // played a whole round and a week with her; hal, ivy, jo and lou never met her, and are her
    // best matches.
    const Player fay = player("fay");
    const Player gil = player("gil");
    const Player max = player("max");
    for (const char* name : {"hal", "ivy", "jo", "lou"})
        player(name);
    control("/game/challenges", {{"userId", max.id}, {"opponentId", fay.id}, {"state", "completed"}});
    control("/game/weeks",
        {{"userId", fay.id}, {"opponentId", max.id},
            {"weeks", json::array({{{"weeksAgo", 1}, {"userWins", 2}, {"opponentWins", 1}}})}});
    control("/game/challenges", {{"userId", gil.id}, {"opponentId", fay.id}, {"state", "secondPlayerTurn"}});
    for (const Player* who : {&fay, &gil})
        control("/game/achievements", {{"userId", who->id}, {"progress", {{"quizzer", 12}}}});
    control("/game/likes", {{"userId", gil.id}, {"songs", json::array({"101", "102"})}});
    // A board of coins, the first tile the win.
    json board = json::array();
    for (int i = 0; i < 9; ++i)
        board.push_back({{"label", "10"}, {"frameName", "smCoins"}, {"name", {{"en", "10 coins"}}}});
    control("/game/daily-bonus", {{"userId", fay.id}, {"items", board}, {"winner", 0}});
    const json matches = call(fay, "/best-matches/matches/");

    struct Reading {
        std::string method;
        std::string path;
        httplib::Params form;
        Reader read;
    };
    const std::vector<Reading> readings {
        {"POST", "/achievement/progress/", {},
            [](const rt::Value& reply) {
                auto badges = Achievement::listFromJson(reply, "Achievements");
                return badges ? keptAll(badges->size(), reply.get("achievements"), "achievements")
                              : Lines {"no achievements"};
            }},
        {"POST", "/quiz/stats/", {{"opponentId", max.id}},
            [](const rt::Value& reply) {
                auto weeks = WeeklyStats::listFromJson(reply, "Stats");
                return weeks ? keptAll(weeks->size(), reply.get("history"), "history") : Lines {"no weeks"};
            }},
        {"POST", "/music/playlists/song-details/", {{"genreId", "1"}, {"page", "0"}},
            [](const rt::Value& reply) {
                auto page = PlaylistSongPage::fromJson(reply, "Songs");
                return page ? keptAll(page->songs.size(), reply.get("songs"), "songs") : Lines {"no page"};
            }},
        {"POST", "/best-matches/matches/", {},
            [](const rt::Value& reply) {
                auto matches = BestMatches::fromJson(reply, "Best Matches");
                return matches ? keptAll(matches->details.size(), reply.get("details"), "details")
                               : Lines {"no best matches"};
            }},
        {"POST", "/best-matches/details/", {{"opponentIds", json::array({gil.id, max.id}).dump()}},
            [](const rt::Value& reply) {
                const rt::Value cards = reply.get("details");
                std::size_t read = 0;
                if (cards.isArray())
                    for (const auto& card : cards.asArray()->items)
                        read += OpponentDetails(card).getOpponentId() ? 1 : 0;
                return keptAll(read, cards, "details");
            }},
        {"POST", "/best-matches/shuffle/", {{"opponentId", matches["details"][0]["id"].get<std::string>()}},
            [](const rt::Value& reply) {
                return OpponentDetails(reply.get("newbestmatch")).getOpponentId()
                    ? Lines {}
                    : Lines {"newbestmatch: a card without its opponent"};
            }},
        {"POST", "/user/friends/select/", {{"playingFriends", R"(["1002"])"}},
            [](const rt::Value& reply) {
                auto slots = DisplayedFriends::fromJson(reply, "Displayed Friends");
                return slots ? keptAll(slots->slots.size(), reply.get("display"), "display") : Lines {"no slots"};
            }},
        {"POST", "/user/profile/opponent-details/", {{"profileId", gil.id}},
            [](const rt::Value& reply) {
                const rt::Value map = reply.get("data");
                auto activities = OpponentActivity::mapFromValue(map, "Opponent Profile Details");
                const std::size_t entries = map.isObject() ? map.asObject()->size() : 0;
                if (entries == 0)
                    return Lines {"data: no opponent to read"};
                return activities.size() == entries ? Lines {} : Lines {"data: an opponent left out"};
            }},
        {"POST", "/user/profile/details/", {{"profileId", gil.id}},
            [](const rt::Value& reply) {
                ProfileDetails profile(reply.get("data"));
                return profile.getId() ? Lines {} : Lines {"data: a profile without its player"};
            }},
        {"POST", "/user/powerup/get", {},
            [](const rt::Value& reply) {
                auto packs = PowerUpPack::listFromJson(reply, "Power-ups");
                return packs ? keptAll(packs->size(), reply.get("powerupList"), "powerupList") : Lines {"no packs"};
            }},
        {"POST", "/interstitial/playlists/", {},
            [](const rt::Value& reply) {
                auto slots = AdvertisedPlaylist::listFromJson(reply, "Advertised playlists");
                if (!slots)
                    return Lines {"no playlists"};
                std::size_t read = 0;
                for (const auto& slot : *slots)
                    read += slot ? 1 : 0;
                return keptAll(read, reply.get("playlists"), "playlists");
            }},
        {"POST", "/interstitial/new-playlists/", {},
            [](const rt::Value& reply) {
                auto releases = NewReleasePlaylist::listFromJson(reply, "New releases");
                return releases ? keptAll(releases->size(), reply.get("playlists"), "playlists")
                                : Lines {"no new releases"};
            }},
        {"POST", "/campaign/featured-playlist/", {{"isPremium", "false"}},
            [](const rt::Value& reply) {
                FeaturedPlaylist featured(reply.get("featuredPlaylist"));
                return featured.getType() == FeaturedPlaylist::NOTHING_TYPE ? Lines {"featuredPlaylist: nothing"}
                                                                            : Lines {};
            }},
        {"POST", "/user/config/", {},
            [](const rt::Value& reply) {
                UserConfig config;
                config.ingest(reply.get("config"));
                Lines faults = keptAll(config.nudgeMessages.size(), reply.get("config").get("nudgeMessages"), "nudges");
                for (auto& fault :
                    keptAll(config.starterMessages.size(), reply.get("config").get("starterMessages"), "starters"))
                    faults.push_back(fault);
                return faults;
            }},
        {"POST", "/user/data/", {},
            [](const rt::Value& reply) {
                const rt::Value board = reply.get("user").get("dailyBonus");
                auto spin = DailySpin::getFromObject(board);
                Lines faults = keptAll(spin->items.size(), board.get("items"), "user.dailyBonus.items");
                if (!spin->winner())
                    faults.push_back("user.dailyBonus: no winning tile");
                return faults;
            }},
        {"GET", "/user/genre/shop", {},
            [](const rt::Value& reply) {
                std::size_t read = 0;
                for (const auto& section : ShopHomeSection::listFromJson(reply))
                    read += section.kind != ShopHomeSection::Kind::None ? 1 : 0;
                return keptAll(read, reply, "the shop's rows");
            }},
    };
    // The replies the client reads member by member where they come in, with no reader of a record
    // to call: the start's (the player's and the challenges' records), the catalogue's (its
    // controller fills the playlists and categories), the counts a purchase leaves, the round, the
    // songs, the likes.
    const std::set<std::string> readWithoutRecord {"POST /version/", "POST /user/get-create-grando/",
        "POST /user/update/", "POST /user/check-email/", "POST /user/check-login/", "POST /user/flags/get/",
        "POST /user/flags/update/", "POST /user/flags/delete/", "POST /user/powerup/use", "POST /user/powerup/add",
        "POST /user/genre/add", "POST /user/genre/activate", "POST /user/genre/deactivate",
        "POST /user/freePlaylist/add", "POST /user/freePlaylist/invite-friends", "POST /user/genre/details",
        "POST /quiz/get/", "POST /quiz/finish/", "POST /user/nudge-batch/", "POST /chat/get", "POST /chat/send",
        "POST /chat/send-grando/", "POST /user/likes/is-liking/", "POST /youtube/permalink/",
        "POST /music/songs/details/", "POST /music/bandsintown/", "POST /interstitial/one-time-offer/",
        "POST /user/daily-bonus/claim/", "POST /user/daily-bonus/trade/", "GET /user/genre/categories",
        "GET /user/genre/list"};

    std::map<std::string, const Reading*> byRoute;
    for (const auto& reading : readings)
        byRoute[reading.method + " " + reading.path] = &reading;
    std::set<std::string> described;
    for (const auto& reply : app->service("game")->routes().describedReplies()) {
        const std::string route = reply.method + " " + reply.path;
        described.insert(route);
        SCOPED_TRACE(route);
        auto reading = byRoute.find(route);
        if (reading == byRoute.end()) {
            EXPECT_TRUE(reply.shape->empty() || readWithoutRecord.contains(route))
                << "a described reply neither read through a record here nor listed as read without one";
            continue;
        }
        EXPECT_FALSE(readWithoutRecord.contains(route)) << "listed both ways";
        const rt::Value answer = ask(reading->second->method, reading->second->path, reading->second->form, fay);
        ASSERT_TRUE(answer.isReferenceType()) << answer.toString();
        EXPECT_FALSE(answer.hasOwn("error")) << rt::JSON::stringify(answer);
        Lines logged;
        Logger::logCallback = [&](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_WARN || level == Logger::LEVEL_ERROR)
                logged.push_back(title + ": " + info);
        };
        EXPECT_EQ(reading->second->read(answer), Lines {}) << rt::JSON::stringify(answer);
        Logger::logCallback = nullptr;
        EXPECT_EQ(logged, Lines {}) << "the reader warned of the reply";
    }
    for (const auto& route : byRoute)
        EXPECT_TRUE(described.contains(route.first)) << route.first << ": read here but not described";
    for (const auto& route : readWithoutRecord)
        EXPECT_TRUE(described.contains(route)) << route << ": listed here but not described";
}

} // namespace
} // namespace brimble
