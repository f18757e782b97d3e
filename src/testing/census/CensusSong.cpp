// The census of the song screens.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/BandsInTownEventData.h"
#include "logic/vo/ScreenshotData.h"
#include "media/Song.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Number.h"
#include "testing/DevServer.h"
#include "testing/journeys/ScriptedPlayer.h"
#include "ui/UIUtils.h"
#include "ui/popups/ScreenManager.h"

#include <tuple>

namespace brimble::testing {

namespace {

// Song 801 of Blue Lounge, by an artist on tour; song 102 of Pop Parade, by one who is not.
constexpr const char* TOURING_SONG = "801";
constexpr const char* TOURING_ARTIST = "The Lucky Echos";
constexpr const char* QUIET_SONG = "102";
// Only the liked state's frame of the like button asks for the player's picture.
constexpr const char* UNLIKED_PHOTO
    = "its timeline dispatches the event \"SHOW_PLAYER_PICTURE\" (not bubbling) on itself when it reaches frame 4 or "
      "frame 14; it stops at its label \"unlike\" when liked, \"like\" otherwise";

template<typename T> T& controller(const char* what)
{
    if (!T::instance())
        throw std::runtime_error(std::string("the game has no ") + what + " controller");
    return *T::instance();
}

// The song page of a catalogue song, as a shared song's link opens it: the game asks the server
// for the song.
void openSong(Census& c, const char* songId, std::string_view title, bool liked = true)
{
    // Whether the player likes the song is the server's, and a tap on the like button changes it:
    // each showing starts from the state it names, whatever an earlier tap left.
    c.server().control("POST", "/game/likes",
        nlohmann::json {{"userId", c.game().getUserId()}, {"songs", {songId}}, {"liked", liked}}.dump());
    c.game().processYouTubePermalink(songId);
    c.player().waitForScreen("SongDetailScreen", 60000);
    c.player().waitForText(title, 60000);
    // The like button shows once the server said whether the player likes the song.
    c.player().waitUntil(
        "the like button", [&] { return c.player().tappable("likeSongButton"); }, 60000);
    // The concerts button joins the row once the concert lookup has answered.
    if (std::string_view(songId) == TOURING_SONG)
        c.player().waitUntil(
            "the concerts button", [&] { return c.player().tappable("bandsInTown"); }, 60000);
    c.player().waitForPictures();
}

// The playlist page once its first songs came in.
void openPlaylist(Census& c, const char* genreId)
{
    controller<ShopController>("shop").showPlaylistInfo(genreId, rt::Value("Census"), true, true);
    c.player().waitForScreen("PlaylistInfoScreen", 60000);
    c.player().waitUntil(
        "the playlist's songs", [&] { return c.player().tappable("song0"); }, 60000);
}

// The catalogue's record of song 801, as the game holds it once the server sent it.
std::shared_ptr<Song> touringSong(Census& c)
{
    const std::string storage = c.server().url("storage");
    return std::make_shared<Song>(rt::JSON::parse(nlohmann::json {{"id", TOURING_SONG}, {"artist", TOURING_ARTIST},
        {"title", "Silver Tide 1"}, {"picUrl", storage + "/albums/cover1.png"},
        {"songUrl",
            storage + "/samples/free/801.mp3"}}.dump()));
}

// A concert of the artist as the concert lookup serves it, its venue given the region asked for.
std::shared_ptr<BandsInTownEventData> concert(Census& c, const std::string& region)
{
    auto reply = nlohmann::json::parse(c.server().control("POST", "/music/concerts",
        nlohmann::json {{"artist", TOURING_ARTIST},
            {"event",
                {{"venue",
                    {{"name", "The Old Hall"}, {"city", "Paris"}, {"region", region}, {"country", "France"},
                        {"latitude", "48.8566"}, {"longitude", "2.3522"}}}}}}
            .dump()));
    return std::make_shared<BandsInTownEventData>(rt::JSON::parse(reply["event"].dump()));
}

std::shared_ptr<ScreenshotData> screenshot(Census& c)
{
    auto data = std::make_shared<ScreenshotData>();
    // The phone's stage as it stands, taken as the result screen takes its own.
    auto stage = c.player().stage();
    data->screenshot = rt::BitmapData::create(
        rt::toInt32(UIUtils::stageWidth), rt::toInt32(UIUtils::stageHeight), false, 0xFFE9F1F5);
    if (stage)
        data->screenshot->draw(*stage);
    data->description = "I scored 1840 on Blue Lounge";
    data->twitterDefaultText = "I scored 1840 on Blue Lounge #brimble";
    return data;
}

void seedSongs(DevServer& server, const nlohmann::json&)
{
    server.control("POST", "/music/concerts", nlohmann::json {{"artist", TOURING_ARTIST}}.dump());
}

} // namespace

CENSUS_AREA(song)
{
    area.seed = seedSongs;
    area.base("ShareSomethingPopup", "ShareBrimbleup", "the frame of the share popups");
    area.base("ScreenshotPublishScreen", "ScreenshotPublishFacebookScreen",
        "the frame of the two screenshot pages, shown through each of them");
    area.base("ScreenshotPublishPage", "ScreenshotPublishTwitterScreen",
        "the template that makes each screenshot page its own screen class, shown through both pages");

    for (const auto& [state, song, title] : {std::tuple {"a song by an artist on tour", TOURING_SONG, "Silver Tide 1"},
             std::tuple {"a song by an artist not on tour", QUIET_SONG, "Broken Engine 2"}}) {
        area.show("SongDetailScreen", state, [song, title](Census& c) { openSong(c, song, title); })
            // The phone has neither app: the page says so, as it should.
            .expectError("Not installed");
    }
    area.show("SongDetailScreen", "a song the player does not like",
            [](Census& c) { openSong(c, QUIET_SONG, "Broken Engine 2", false); })
        .expectError("Not installed")
        .declare("likeSongButton.profilePhoto.picture", "placeholder-picture", UNLIKED_PHOTO);
    area.show("ReportSongScreen", "a song of a playlist",
        [](Census& c) { c.screens().showReportSongScreen(touringSong(c), "8"); });
    area.show("YouTubePopUp", "a song", [](Census& c) {
        openSong(c, TOURING_SONG, "Silver Tide 1");
        controller<QuizController>("quiz").showYouTubePopUp(touringSong(c), nullptr);
    });
    area.show("SocialFeatureConcertDetailsScreen", "a venue with a region", [](Census& c) {
        openSong(c, TOURING_SONG, "Silver Tide 1");
        controller<QuizController>("quiz").showArtistEventDetailsScreen(concert(c, "Ile-de-France"), nullptr);
    });
    area.show("SocialFeatureConcertDetailsScreen", "a venue without a region", [](Census& c) {
        openSong(c, TOURING_SONG, "Silver Tide 1");
        controller<QuizController>("quiz").showArtistEventDetailsScreen(concert(c, ""), nullptr);
    });
    area.show("PlaylistInfoScreen", "an owned playlist", [](Census& c) { openPlaylist(c, "8"); });
    area.show("PlaylistInfoScreen", "a playlist to buy", [](Census& c) { openPlaylist(c, "2"); });
    // The share message over the song page, as sharing a song through the messaging app shows it
    // once contacts are chosen.
    area.show("ShareBrimbleup", "a song shared through the messaging app", [](Census& c) {
        openSong(c, TOURING_SONG, "Silver Tide 1");
        c.screens().showShareVuriVirup(touringSong(c));
    });
    area.show("ScreenshotPublishOptionsPopUp", "a result's screenshot",
        [](Census& c) { controller<ScreenshotController>("screenshot").showScreenshotPublishOptions(screenshot(c)); });
    area.show("ScreenshotPublishFacebookScreen", "a result's screenshot",
        [](Census& c) { controller<ScreenshotController>("screenshot").showScreenshotPublishFacebook(screenshot(c)); });
    area.show("ScreenshotPublishTwitterScreen", "a result's screenshot",
        [](Census& c) { controller<ScreenshotController>("screenshot").showScreenshotPublishTwitter(screenshot(c)); });
}

} // namespace brimble::testing
