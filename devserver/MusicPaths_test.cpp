// The music paths of the local servers: the concerts of "music/bandsintown/", the song reports'
// reasons, the activation flags of "/version/", the streaming service's track search, the video
// feed and the social network's like actions, answered by the services of an App run in this
// process.
#include "App.h"
#include "AppTest.h"
#include "GameCatalogue.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Each test talks to the services over HTTP and changes their state through control(), so the
// steps inside a test depend on their order.
class MusicPathsTest : public devserver::testing::AppTest {
protected:
    MusicPathsTest()
        : AppTest("devserver-music")
    {
    }
    // Posts a form to the game service with the two version fields added; `form` is taken by value
    // so that the caller's stays as it was. The HTTP status isn't checked, so tests look for an
    // "error" member in the reply. A missing reply or a body that isn't JSON throws, which fails
    // the test.
    json game(const std::string& path, httplib::Params form) const
    {
        form.emplace("v", "1");
        form.emplace("version", "2.4.0");
        auto result = client(app->service("game")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        return json::parse(result->body);
    }
    // A wrong status is recorded as a failure but the body is still parsed, so replies with an
    // expected 400 must be JSON as well.
    json get(const std::string& service, const std::string& target, int status = 200) const
    {
        auto result = client(app->service(service)->url()).Get(target);
        if (!result)
            throw std::runtime_error("no reply from " + target);
        EXPECT_EQ(result->status, status) << target << ": " << result->body;
        return json::parse(result->body);
    }
    // Anything but "POST" is sent as DELETE, where the form is ignored and the token has to be in
    // the target. Refusals are expected with status 200 too: the tests tell them apart by the
    // "error" member.
    json social(const std::string& method, const std::string& target, const httplib::Params& form = {}) const
    {
        auto c = client(app->service("social")->url());
        auto result = method == "POST" ? c.Post(target, form) : c.Delete(target);
        if (!result)
            throw std::runtime_error("no reply from " + target);
        EXPECT_EQ(result->status, 200) << target;
        return json::parse(result->body);
    }
    // Reads the catalogue directly from the app's database rather than over HTTP, so the tests
    // needn't hard-code a title. Genre "1" must have at least one song, as front() on an empty
    // list is undefined.
    nlohmann::ordered_json firstSong() const
    {
        devserver::GameCatalogue catalogue(app->database(), app->service("storage")->url());
        return catalogue.songs("1").front();
    }
};

TEST_F(MusicPathsTest, ConcertsComeFromTheTableUnderTheNamesAsked)
{
    EXPECT_EQ(game("/music/bandsintown/", {{"artists", R"(["A"])"}}), json::parse(R"({"data": {}})"));
    // The given fields are laid over a default event: ticket_url replaces the default, and null
    // takes the id out.
    auto set = control(
        "/music/concerts", {{"artist", "A"}, {"event", {{"ticket_url", "http://x.example"}, {"id", nullptr}}}});
    EXPECT_EQ(set["event"]["ticket_url"], "http://x.example");
    EXPECT_FALSE(set["event"].contains("id"));
    // No event given, so B gets the default one, whose fields are checked below.
    control("/music/concerts", {{"artist", "B"}});
    // C has no concert and is left out of the reply instead of getting an empty entry, hence two
    // results for three names.
    json reply = game("/music/bandsintown/", {{"artists", R"(["A","C","B"])"}});
    ASSERT_EQ(reply["data"].size(), 2u);
    const json& b = reply["data"]["B"];
    EXPECT_EQ(b["datetime"], "2014-07-04T20:00:00");
    EXPECT_EQ(b["ticket_url"].get<std::string>().rfind("https://", 0), 0u);
    EXPECT_EQ(b["description"]["$t"], "An evening with B");
    EXPECT_EQ(b["venue"]["region"], "");
    EXPECT_EQ(b["artists"][0]["name"], "B");
    // A JSON string instead of a list, a list holding a number, and text that isn't JSON.
    for (const char* bad : {R"("A")", R"([1])", "not json"})
        EXPECT_EQ(game("/music/bandsintown/", {{"artists", bad}})["error"], "GENERIC_ERROR") << bad;
    control("/music/concerts", {{"artist", "A"}, {"remove", true}});
    EXPECT_EQ(game("/music/bandsintown/", {{"artists", R"(["A"])"}})["data"].size(), 0u);
    // An event without an artist is refused.
    control("/music/concerts", {{"event", {}}}, 400);
}

TEST_F(MusicPathsTest, VersionSendsTheActivationFlagsTheSettingsHold)
{
    json version = game("/version/", {});
    EXPECT_EQ(version["mobileYouTubeActivated"], true);
    EXPECT_EQ(version["mobileBandsInTownActivated"], true);
    // Changing one flag must leave the other as it was, which the second request to "/version/"
    // confirms.
    json settings = control("/game/settings", {{"mobileBandsInTownActivated", false}});
    EXPECT_EQ(settings["mobileBandsInTownActivated"], false);
    version = game("/version/", {});
    EXPECT_EQ(version["mobileBandsInTownActivated"], false);
    EXPECT_EQ(version["mobileYouTubeActivated"], true);
    // The flags take booleans; a string is refused with 400.
    control("/game/settings", {{"mobileYouTubeActivated", "yes"}}, 400);
}

TEST_F(MusicPathsTest, TrackSearchFindsTheCatalogueSong)
{
    auto song = firstSong();
    const std::string title = song["title"], artist = song["artist"];
    httplib::Params none;
    auto search = [&](const std::string& q) {
        return get("music", "/search/1/track.json?q=" + httplib::detail::encode_query_param(q))["tracks"];
    };
    json tracks = search("track:" + title + " artist:" + artist);
    // Exactly one hit, which holds while no other catalogue song has this title and artist.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]["href"], "spotify:track:brimble" + song["id"].get<std::string>());
    EXPECT_EQ(search("track:" + title).size(), 1u);
    // One letter too many finds nothing: names are compared whole, not by their beginnings.
    EXPECT_EQ(search("artist:" + artist + "x").size(), 0u);
    // An empty query gives no tracks, not the whole catalogue.
    EXPECT_EQ(search("").size(), 0u);
}

TEST_F(MusicPathsTest, TheVideoFeedHasEveryKindOfVideoAndPages)
{
    auto song = firstSong();
    const std::string q = httplib::detail::encode_query_param(
        song["artist"].get<std::string>() + " " + song["title"].get<std::string>());
    get("music", "/feeds/api/videos?alt=json&q=" + q, 400);
    json feed = get(
        "music", "/feeds/api/videos?v=2&alt=json&q=" + q + "&restriction=US&start-index=1&max-results=10")["feed"];
    // One matching song gives three videos, in the order live, official, cover, which the title
    // checks below rely on.
    ASSERT_EQ(feed["entry"].size(), 3u);
    EXPECT_EQ(feed["openSearch$totalResults"]["$t"], "3");
    std::vector<std::string> titles;
    for (const auto& entry : feed["entry"])
        titles.push_back(entry["media$group"]["media$title"]["$t"]);
    EXPECT_NE(titles[0].find("(Live"), std::string::npos);
    EXPECT_NE(titles[1].find("(Official Video)"), std::string::npos);
    EXPECT_NE(titles[2].find("cover"), std::string::npos);
    const json& official = feed["entry"][1];
    EXPECT_NE(official["author"][0]["uri"]["$t"].get<std::string>().find("VEVO"), std::string::npos);
    for (const char* member : {"id", "published", "updated", "category", "title", "content", "link", "author",
             "gd$comments", "media$group", "gd$rating", "yt$statistics"})
        EXPECT_TRUE(official.contains(member)) << member;
    // start-index counts from 1, so 3 skips two videos and leaves one, though ten were allowed. It
    // must equal the third entry of the full feed.
    json page = get("music", "/feeds/api/videos?v=2&alt=json&q=" + q + "&start-index=3&max-results=10")["feed"];
    ASSERT_EQ(page["entry"].size(), 1u);
    EXPECT_EQ(page["entry"][0], feed["entry"][2]);
    // With no match the "entry" member is missing altogether, not an empty list.
    EXPECT_FALSE(get("music", "/feeds/api/videos?v=2&alt=json&q=nothing+here")["feed"].contains("entry"));
}

TEST_F(MusicPathsTest, TheSocialNetworkKeepsOneLikeActionPerObject)
{
    json first = social("POST", "/me/og.likes", {{"object", "https://songs.example/1"}, {"access_token", "t1"}});
    ASSERT_TRUE(first.contains("id"));
    const std::string id = first["id"];
    // The same object and token again: no second action is made, and the error message ends with a
    // colon, a space and the id of the first. The check below cuts after the last colon, which
    // leaves the space in front of the id.
    json again = social("POST", "/me/og.likes", {{"object", "https://songs.example/1"}, {"access_token", "t1"}});
    const std::string message = again["error"]["message"];
    EXPECT_EQ(message.substr(message.rfind(':') + 1), " " + id);
    // A like without an access token is refused.
    EXPECT_TRUE(social("POST", "/me/og.likes", {{"object", "https://songs.example/1"}})["error"].is_object());
    // Another token can't delete the like. This has to come before the owner's deletion, after
    // which any attempt would fail for lack of the action.
    EXPECT_TRUE(social("DELETE", "/" + id + "?access_token=t2")["error"].is_object());
    EXPECT_EQ(social("DELETE", "/" + id + "?access_token=t1")["success"], true);
    // The action is gone now, so deleting it twice is an error.
    EXPECT_TRUE(social("DELETE", "/" + id + "?access_token=t1")["error"].is_object());
    EXPECT_TRUE(social("DELETE", "/me/feed?access_token=t1")["error"].is_object());
}

TEST_F(MusicPathsTest, ASongReportNamesOneOfTheSixReasons)
{
    // Reporting needs a game session: the control call creates the user, and the token it returns
    // is exchanged for the user id and session token that the reports carry.
    std::string platformToken = control("/users", {{"username", "reporter"}})["authToken"];
    json payload = game("/user/get-create-grando/", {{"authToken", platformToken}});
    const std::string userId = payload["user"]["id"], token = payload["user"]["token"];
    for (const char* reason :
        {"Wrong Playlist", "Preview Problem", "Karaoke/Cover", "Wrong Artist", "Explicit Lyrics", "Other"})
        EXPECT_FALSE(game(
            "/music/songs/report/", {{"userId", userId}, {"authToken", token}, {"song", "101"}, {"reason", reason}})
                         .contains("error"))
            << reason;
    // The same valid session and song with a reason outside the list, so that the reason alone
    // causes the error.
    EXPECT_EQ(game("/music/songs/report/",
                  {{"userId", userId}, {"authToken", token}, {"song", "101"}, {"reason", "Bad"}})["error"],
        "GENERIC_ERROR");
}

} // namespace
