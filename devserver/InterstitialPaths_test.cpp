// The game server's interstitial paths and the settings that drive them, answered by the services
// of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "GameShop.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

// Signs in one player before each test. GoogleTest makes a new fixture object for every test, so
// ids and tokens are not carried from one test to the next.
class InterstitialPathsTest : public devserver::testing::AppTest {
protected:
    InterstitialPathsTest()
        : AppTest("devserver-interstitials")
    {
    }
    // Keeps both of the player's tokens: platformToken goes to the platform service and to a new
    // session start, token to the game calls made by call().
    void SetUp() override
    {
        AppTest::SetUp();
        Player made = player("adwatcher");
        platformToken = made.platformToken;
        userId = made.id;
        token = made.token;
    }

    // A call of the signed-in player.
    json call(const std::string& path, httplib::Params form = {}) const
    {
        // The qualified name is needed, since this call() hides the base class's and would
        // otherwise be looked up first.
        return AppTest::call({userId, token, {}}, path, std::move(form));
    }
    // Throws when no reply came, because an empty httplib result must not be dereferenced; the
    // exception fails the running test. The status is not checked, only that the body is JSON.
    json controlGet(const std::string& path) const
    {
        auto result = client(app->controlUrl()).Get(path);
        if (!result)
            throw std::runtime_error("no reply from control " + path);
        return json::parse(result->body);
    }

    std::string platformToken;
    std::string userId;
    std::string token;
};

// Takes the settings through their whole life: the defaults are read first, then replaced, then
// kept through refused calls, then restored with null and compared with what was read at the
// start.
TEST_F(InterstitialPathsTest, SettingsReachTheVersionCheckTheUserDataAndThePlaylistPaths)
{
    json defaults = post("/version/", {});
    // The legal pages the sign-in shows are the local web service's own.
    EXPECT_EQ(defaults["termsOfUseRawUrl"], app->service("web")->url() + "/static/website/raw-terms.html");
    EXPECT_EQ(defaults["privacyPolicyRawUrl"], app->service("web")->url() + "/static/website/raw-privacy.html");
    ASSERT_EQ(defaults["interstitials"].size(), 5u);
    EXPECT_FALSE(call("/user/data/").contains("inGameMsg"));

    // json::array keeps the single entry inside a list; the setting is a list of objects.
    json entries = json::array({{{"id", "rateAppCustom"}, {"period", 6}, {"priority", 3}}});
    // The id holds a quotation mark, so the message comes back equal only if it is escaped
    // properly on the way into the database and out again.
    json messages = json::array({{{"id", "m\"1"}, {"frequency", "One time only"}, {"header", {{"en", "Hi"}}}}});
    json set = control("/game/settings",
        {{"interstitials", entries}, {"advertisedPlaylists", {"3", "1", "2"}}, {"newPlaylists", {"2"}},
            {"inGameMsg", messages}});
    // The ids are deliberately out of numerical order: getting "3", "1", "2" back shows that the
    // order given is kept, which the advertised list below relies on.
    EXPECT_EQ(set["advertisedPlaylists"], json({"3", "1", "2"}));
    EXPECT_EQ(post("/version/", {})["interstitials"], entries);
    json data = call("/user/data/");
    EXPECT_EQ(data["inGameMsg"], messages);
    EXPECT_EQ(data["config"]["newPlaylistIds"], json({"2"}));

    json advertised = call("/interstitial/playlists/")["playlists"];
    // ASSERT, not EXPECT, because the indexing that follows needs the elements to exist. The dump
    // shows the list when the size is wrong.
    ASSERT_EQ(advertised.size(), 3u) << advertised.dump();
    EXPECT_EQ(advertised[0]["id"], "3");
    EXPECT_EQ(advertised[1]["id"], "1");
    for (const auto& p : advertised) {
        EXPECT_TRUE(p["name"].is_string() && p["picUrl"].is_string() && p["tracker"].is_string()) << p.dump();
        EXPECT_EQ(p["albumPics"].size(), 4u);
    }
    json fresh = call("/interstitial/new-playlists/")["playlists"];
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]["genreId"], "2");
    EXPECT_TRUE(fresh[0]["genreName"].is_string() && fresh[0]["picUrl"].is_string());
    EXPECT_FALSE(fresh[0]["artists"].empty());

    // Ids outside the catalogue, or not a list, are refused and change nothing.
    for (const json& bad :
        {json {{"advertisedPlaylists", {"999"}}}, json {{"newPlaylists", "2"}}, json {{"advertisedPlaylists", {1}}}})
        control("/game/settings", bad, 400);
    // The last of the refused bodies is a list, but its id is the number 1 where a text is needed.
    EXPECT_EQ(controlGet("/game/settings")["advertisedPlaylists"], json({"3", "1", "2"}));

    // Null restores the built-in answers.
    control("/game/settings", {{"interstitials", nullptr}, {"inGameMsg", nullptr}, {"advertisedPlaylists", nullptr}});
    EXPECT_EQ(post("/version/", {})["interstitials"], defaults["interstitials"]);
    EXPECT_FALSE(call("/user/data/").contains("inGameMsg"));
    // The set list had exactly three playlists, so more than three shows that the built-in choice
    // is back.
    EXPECT_GT(call("/interstitial/playlists/")["playlists"].size(), 3u);
}

TEST_F(InterstitialPathsTest, TheWeeksNewPlaylistsAreTheShopsNewestWithTheirCovers)
{
    // Without a set list, the newest three of the shop the player does not own, newest first.
    json listed = devserver::GameShop(app->database()).playlists();
    std::vector<std::pair<int64_t, std::string>> newest;
    for (const auto& p : listed)
        newest.emplace_back(p["createdAt"].get<int64_t>(), p["genreId"].get<std::string>());
    // Only the creation time is compared. The stable sort leaves playlists of equal age in
    // catalogue order, which the answer must do too for the places to match.
    std::stable_sort(newest.begin(), newest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    json fresh = call("/interstitial/new-playlists/")["playlists"];
    ASSERT_EQ(fresh.size(), 3u) << fresh.dump();
    auto storage = client(app->service("storage")->url());
    for (size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(fresh[i].dump());
        // Compared place by place with the unfiltered shop, which holds as long as the new player
        // owns none of the three newest playlists.
        EXPECT_EQ(fresh[i]["genreId"], newest[i].second);
        EXPECT_FALSE(fresh[i]["artists"].empty());
        // picUrl is a bare file name that the caller puts behind the picture directory. Fetching
        // it proves that the cover really exists at the storage service.
        auto big = storage.Get("/images/facebookBig/" + fresh[i]["picUrl"].get<std::string>());
        ASSERT_TRUE(big);
        EXPECT_EQ(big->status, 200);
    }
}

// Each type is rewarded once, but the types add up: "4stars" after "5stars" extends the same end
// date.
TEST_F(InterstitialPathsTest, AStarRewardAddsItsVipDaysOncePerTypeAndPlayer)
{
    EXPECT_EQ(call("/interstitial/one-time-offer/", {{"offerType", "vip"}}), json({{"error", "GENERIC_ERROR"}}));
    EXPECT_FALSE(call("/user/data/")["user"].contains("vipEndDate"));

    json first = call("/interstitial/one-time-offer/", {{"offerType", "5stars"}});
    // Read back from the user data, so the reply is compared with what was stored for the player.
    const auto end5 = call("/user/data/")["user"]["vipEndDate"].get<int64_t>();
    EXPECT_EQ(first["vipEndDate"], end5);
    // A repeat is not an error: it answers with an empty object, and the end date checked next has
    // not moved.
    EXPECT_EQ(call("/interstitial/one-time-offer/", {{"offerType", "5stars"}}), json::object()) << "a repeat";
    EXPECT_EQ(call("/user/data/")["user"]["vipEndDate"], end5);
    call("/interstitial/one-time-offer/", {{"offerType", "4stars"}});
    // Three days are 3 * 86400 = 259200 seconds, counted from the end date already reached and not
    // from the time of the call.
    EXPECT_EQ(call("/user/data/")["user"]["vipEndDate"], end5 + 3 * 86400) << "the days run on";

    // The platform shows the VIP state to the signed-in player.
    auto result
        = client(app->service("platform")->url())
              .Post("/api/client/init",
                  httplib::Params {{"authToken", platformToken}, {"apiVersion", "1.3.0"}, {"fields", R"(["users"])"}});
    ASSERT_TRUE(result);
    EXPECT_NE(result->body.find(R"("isActive":true)"), std::string::npos) << result->body;
}

// The expected object is compared whole at the end, so a refused event that was counted anyway
// would show up as an extra member or a higher number.
TEST_F(InterstitialPathsTest, FeaturedPlaylistEventsAreCountedPerReferenceAndType)
{
    for (const char* type : {"interView", "interView", "buy"})
        EXPECT_EQ(
            post("/campaign/featured-playlist/log-event/", {{"ref", "featured-2"}, {"type", type}}), json::object());
    // The first two pairs have a reference that is refused with a type that is accepted, the third
    // the reverse, so each case fails for one reason only.
    for (const auto& [ref, type] :
        {std::pair {"featured-999", "buy"}, std::pair {"other", "buy"}, std::pair {"featured-2", "share"}})
        EXPECT_EQ(post("/campaign/featured-playlist/log-event/", {{"ref", ref}, {"type", type}}),
            json({{"error", "GENERIC_ERROR"}}))
            << ref << " " << type;
    // Two "interView" calls and one "buy" give the counts 2 and 1.
    EXPECT_EQ(controlGet("/game/campaign-events")["events"], json({{"featured-2", {{"buy", 1}, {"interView", 2}}}}));
}

// Every refused pair breaks a single rule: 6 is above the limit, 2.5 is not whole, -1 is negative,
// and the last has a good rate but no text.
TEST_F(InterstitialPathsTest, FeedbackNeedsTextAndAWholeRateUpToFive)
{
    EXPECT_EQ(call("/user/rate-feedback/", {{"feedback", "x"}, {"rate", "2"}}), json::object());
    for (const auto& [feedback, rate] :
        {std::pair {"x", "6"}, std::pair {"x", "2.5"}, std::pair {"x", "-1"}, std::pair {"", "1"}})
        EXPECT_EQ(
            call("/user/rate-feedback/", {{"feedback", feedback}, {"rate", rate}}), json({{"error", "GENERIC_ERROR"}}))
            << feedback << " " << rate;
}

// Goes through the goals in order, each call building on the ids kept by the one before: 4 friends
// are too few, 5 earn a playlist, 6 earn nothing more and 15 earn the next.
TEST_F(InterstitialPathsTest, InvitedFriendsEarnAFreePlaylistPerGoalOnce)
{
    // Gives the player the social network id 999, so that the list below can contain the player's
    // own id.
    control("/game/players/" + userId, {{"fuid", "999"}});
    // The list travels as JSON text in a single form field.
    auto invite = [&](const json& ids) {
        return call("/user/freePlaylist/invite-friends", {{"InvitedFacebookFriendsForPlaylist", ids.dump()}});
    };
    // Repeats, non-digit ids and the player's own id do not count.
    EXPECT_EQ(invite(json {"1", "2", "2", "abc", "999", "3", "4"}), json({{"error", "GENERIC_ERROR"}}));
    // Of the seven ids sent, four count: the second "2", "abc" and "999" fall away. They are kept
    // although the call answered with an error for missing the goal.
    EXPECT_EQ(call("/user/flags/get/")["data"]["InvitedFacebookFriendsForPlaylist"], json({"1", "2", "3", "4"}));
    json first = invite(json {"1", "2", "3", "4", "5"});
    ASSERT_TRUE(first.contains("freePlaylists")) << first;
    EXPECT_EQ(invite(json {"1", "2", "3", "4", "5", "6"}), json({{"error", "GENERIC_ERROR"}})) << "the goal of 5 once";
    json fifteen = json::array();
    for (int i = 1; i <= 15; ++i)
        fifteen.push_back(std::to_string(i));
    // Exactly one more than after the first goal: ids 1 to 5 are not rewarded again.
    EXPECT_EQ(invite(fifteen), json({{"freePlaylists", first["freePlaylists"].get<int>() + 1}}));
    EXPECT_EQ(call("/user/freePlaylist/invite-friends", {{"InvitedFacebookFriendsForPlaylist", "not json"}}),
        json({{"error", "GENERIC_ERROR"}}));
}

// A player paired with the social network after their record was made gets the connection's free
// playlist at the next session start, once.
TEST_F(InterstitialPathsTest, PairingWithTheSocialNetworkEarnsTheConnectionsFreePlaylistOnce)
{
    EXPECT_EQ(call("/user/freePlaylist/add"), json({{"error", "GENERIC_ERROR"}})) << "not connected yet";
    // Makes the token known as belonging to id 4242 before the pairing call below presents it.
    control("/facebook/tokens", {{"fbToken", "fb-adwatcher"}, {"facebookId", "4242"}});
    auto paired
        = client(app->service("platform")->url())
              .Post("/api/user/account/pairing/add",
                  httplib::Params {{"authToken", platformToken}, {"apiVersion", "1.3.0"}, {"fbToken", "fb-adwatcher"}});
    ASSERT_TRUE(paired && paired->status == 200) << (paired ? paired->body : "no reply");
    // Status 200 alone does not prove the pairing: a failure can be reported as an "error" member
    // of the body.
    ASSERT_FALSE(json::parse(paired->body).contains("error")) << paired->body;
    // Starts a new session with the same platform token. The id must be unchanged: pairing may not
    // lead to a second player.
    json again = post("/user/get-create-grando/", {{"authToken", platformToken}});
    EXPECT_EQ(again["user"]["id"], userId);
    // call() reads this field, so the calls below use the token of the new session.
    token = again["user"]["token"].get<std::string>();
    json given = call("/user/freePlaylist/add");
    ASSERT_TRUE(given.contains("freePlaylists")) << given;
    EXPECT_EQ(call("/user/freePlaylist/add"), json({{"error", "GENERIC_ERROR"}})) << "once";
}

// Checks the picture names against the storage service as well, so that names and files cannot
// drift apart unnoticed.
TEST_F(InterstitialPathsTest, PlaylistDetailsCarryAlbumsAndPriceAndTheNextQuizTheCampaign)
{
    json details = call("/user/genre/details", {{"genreId", "2"}});
    ASSERT_TRUE(details["details"]["albumPics"].is_array());
    EXPECT_FALSE(details["details"]["albumPics"].empty());
    EXPECT_TRUE(details["price"].is_number());
    // Album pictures are bare file names as well; a slash would mean that a path or a full address
    // had slipped in.
    EXPECT_EQ(details["details"]["albumPics"][0].get<std::string>().find('/'), std::string::npos);
    json advertised = call("/interstitial/playlists/")["playlists"];
    ASSERT_FALSE(advertised.empty());
    auto storage = client(app->service("storage")->url());
    auto big = storage.Get("/images/facebookBig/" + advertised[0]["picUrl"].get<std::string>());
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 200);
    auto campaign = storage.Get("/images/campaigns/campaign-summer.png");
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->status, 200);
    for (const char* path : {"/images/facebookBig/undefined", "/images/campaigns/other.png"}) {
        auto missing = storage.Get(path);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404) << path;
    }
}

} // namespace
