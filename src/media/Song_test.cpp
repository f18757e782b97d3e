/*
 * Follows a song from its server record through loading, retries and playback to the links built
 * from its fields. Loading tests script the shared server's replies for one sample path, then
 * compare the callback count, the popups and calls seen by the fake game, and the number of
 * requests logged since the fixture's mark. Playback runs on the test clock, so positions can be
 * compared exactly. The remaining tests read records and links without loading anything.
 */
#include "media/Song.h"

#include "media/ISound.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/media/MediaTestFixture.h"

namespace brimble {
namespace {

using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;

class SongTest : public testing::MediaTest {
protected:
    SongTest()
        : server(DevServer::shared())
    {
        server.clearScripts();
        GameConfig::setStorageUrl(server.url("storage"));
        rt::URLRequestDefaults::setCAFile(server.caFile());
        // Taken for each test, so request counts don't include those of earlier tests on the same
        // server.
        mark = server.logMark();
    }
    ~SongTest() override
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile("");
    }

    // The artist and title hold characters with a meaning in URLs (slash, ampersand, question
    // mark, hash) for the link test. The loading tests need just the file name.
    std::shared_ptr<Song> mp3Song(const char* file = "42.mp3")
    {
        return std::make_shared<Song>(rt::Value::object({{"songUrl", rt::Value(file)}, {"id", rt::Value("42")},
            {"artist", rt::Value("AC/DC & Co")}, {"title", rt::Value("What? #1")}}));
    }

    // Loads and waits until the callback ran or the song gave up.
    void loadAndWait(Song& song, int& called)
    {
        song.load([&called](rt::Event*) { ++called; });
        // Stops at whichever outcome comes first: the callback, a popup or a call on the game. The
        // callers must check which one it was, since running out of time isn't reported here.
        loop->runUntil([&] { return called > 0 || !game.popups.empty() || !game.calls.empty(); }, 20000);
    }

    DevServer& server;
    std::int64_t mark {0};
};

// Nine failures stay below the limit of ten, so the tenth request gets the real file: 9 + 1 = 10
// logged requests, one callback and no popup.
TEST_F(SongTest, NineFailuresThenTheSampleCallBackOnce)
{
    server.script(ScriptedReply("storage", "/samples/free/42.mp3").withStatus(404).withBody("{}").usedTimes(9));
    auto song = mp3Song();
    int called = 0;
    loadAndWait(*song, called);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(game.popups.empty());
    EXPECT_EQ(server.log(mark, "storage", "/samples/free/42.mp3").size(), 10u);
    // A success does not reset the count.
    EXPECT_EQ(song->loadCount(), 9);
    EXPECT_NEAR(song->sound()->length(), 10000, 100);
}

// One failure more than above crosses the limit. The count returns to 0, so a later load starts
// afresh, and ten logged requests show that no eleventh was sent.
TEST_F(SongTest, TenFailuresGiveUpWithOnePopup)
{
    server.script(ScriptedReply("storage", "/samples/free/42.mp3").withStatus(404).withBody("{}").usedTimes(10));
    auto song = mp3Song();
    int called = 0;
    loadAndWait(*song, called);
    EXPECT_EQ(called, 0);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SONG_ERROR_POPUP_TITLE)");
    EXPECT_EQ(game.popups[0].message, "T(SONG_ERROR_POPUP_BODY)");
    EXPECT_EQ(song->loadCount(), 0);
    EXPECT_EQ(server.log(mark, "storage", "/samples/free/42.mp3").size(), 10u);
    // The main screen is shown when the popup's callback runs, not when the popup appears.
    game.popups[0].callback();
    EXPECT_EQ(game.calls, std::vector<std::string> {"showMainScreen"});
}

// When the game is offline, a failure leads to the main screen and the connection popup, in that
// order, in place of the error popup.
TEST_F(SongTest, OfflineFailureShowsTheMainScreenAndTheNoInternetPopup)
{
    game.online = false;
    server.script(ScriptedReply("storage", "/samples/free/42.mp3").withStatus(404).withBody("{}"));
    auto song = mp3Song();
    int called = 0;
    loadAndWait(*song, called);
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen", "showNoInternetConnectionPopup"}));
    EXPECT_EQ(song->loadCount(), 0);
    EXPECT_EQ(called, 0);
}

TEST_F(SongTest, NoUsableUrlShowsTheErrorPopup)
{
    auto song = std::make_shared<Song>(rt::Value::object({{"songUrl", rt::Value("../../etc/passwd")}}));
    // The address is refused before any request, so the popup must be there as soon as load()
    // returns; the loop is never run.
    song->load([](rt::Event*) {});
    EXPECT_EQ(song->sound(), nullptr);
    EXPECT_EQ(game.popups.size(), 1u);
}

TEST_F(SongTest, AStalledSampleIsRestartedOnceButNeverAfterProgress)
{
    // The delay keeps the reply away long enough for the restart to happen before any progress.
    server.script(ScriptedReply("storage", "/samples/free/42.mp3").withDelay(3000));
    auto song = mp3Song();
    int called = 0;
    song->load([&called](rt::Event*) { ++called; });
    song->restartIfNeeded();
    loop->runUntil([&] { return called > 0; }, 20000);
    // Two loads were started, but the one that was replaced must not call back too.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(song->hasMadeProgress());
    auto sound = song->sound();
    // With progress made, the call has to leave the player alone, which the unchanged pointer
    // shows. The restart before it wasn't counted as a failure either.
    song->restartIfNeeded();
    EXPECT_EQ(song->sound(), sound);
    EXPECT_EQ(song->loadCount(), 0);
}

TEST_F(SongTest, PlaybackOnTheNullSinkFollowsTheLoopClock)
{
    auto song = mp3Song();
    // Before a load there is no player to ask, and both calls answer 20000.
    EXPECT_EQ(song->stop(), 20000);
    EXPECT_EQ(song->getPosition(), 20000);
    int called = 0;
    loadAndWait(*song, called);
    ASSERT_EQ(called, 1);
    // A second load answers at once with no event and fetches nothing.
    int again = 0;
    // Adds 1 for a null event and 100 for a real one, so a total of 1 proves a single call without
    // an event, made before load() returned.
    song->load([&again](rt::Event* e) { again += e == nullptr ? 1 : 100; });
    EXPECT_EQ(again, 1);

    song->play();
    loop.advance(3200);
    song->pause();
    EXPECT_EQ(song->getPausePosition(), 3200);
    // Time spent paused must not count: after this second the song goes on from 3200 and not from
    // 4200.
    loop.advance(1000);
    song->play();
    EXPECT_EQ(song->getPausePosition(), -1);
    EXPECT_EQ(song->getPosition(), 3200);
    // 3200 + 20000 is beyond the 10000 ms sample, so progress has to stop at 1.
    loop.advance(20000); // past the end
    EXPECT_DOUBLE_EQ(song->progress(), 1);
    // Playing after the end starts over at 0 instead of resuming at the last position.
    song->play();
    EXPECT_EQ(song->getPosition(), 0);
    loop.advance(500);
    EXPECT_EQ(song->stop(), 500);
    // The playback data keeps the 500 ms reached when the song was stopped, not the length of the
    // sample.
    EXPECT_EQ(song->getPlaybackData().get("duration").toNumber(), 500);
}

// Each link must escape a field so that its text can't add a path segment or a parameter. The
// spelling differs by link: a space becomes "%20" in the iTunes one and "+" in the Amazon search.
TEST_F(SongTest, LinksKeepServerTextInsideTheirFields)
{
    auto song = mp3Song();
    song->itunesUrl = rt::Value("a/b c");
    EXPECT_TRUE(song->getItunesUrl().ends_with("a%2fb%20c"));
    EXPECT_EQ(song->getItunesUrl(), GameConfig::GEO_RIOT_BASE_URL + GameConfig::GEO_RIOT_SUFFIX_URL + "a%2fb%20c");
    std::string search = song->getAmazonMP3Url();
    EXPECT_TRUE(search.ends_with("&field-author=AC%2FDC+%26+Co&field-title=What%3F+%231")) << search;
    // With a track number set, the link goes to the product page and no longer to the search by
    // artist and title. The slash and question mark in it are escaped.
    song->trackASIN = "B0/1?x";
    song->albumASIN = "";
    EXPECT_EQ(song->getAmazonMP3Url(), GameConfig::AMAZON_STORE_URL + "/dp/B0%2F1%3Fx/?&tag=brimble-20");
    song->id = "4 2/x";
    EXPECT_EQ(song->getYoutubePopUpUrl(), GameConfig::PRODUCT_SITE_URL + "/play?ytSongId=4%202%2Fx");
    EXPECT_EQ(song->getOpenGraphUrl(), GameConfig::OPEN_GRAPH_OBJECT_DIRECTORY_URL + "song/4%202%2Fx/");
}

// The sample addresses given on their own stand over those of "songUrls", wherever the record lists them.
TEST_F(SongTest, ARecordReadsTheSameWhateverTheOrderOfItsMembers)
{
    // Places songUrl before and m4aUrl after the nested "songUrls", so a reader that let the last
    // member win would get one of the two wrong.
    Song song(rt::Value::object({{"songUrl", rt::Value("b.mp3")}, {"title", rt::Value::null()}, {"id", rt::Value(7)},
        {"songUrls", rt::Value::object({{"m4aUrl", rt::Value("a.m4a")}, {"songUrl", rt::Value("a.mp3")}})},
        {"artist", rt::Value("Low")}, {"m4aUrl", rt::Value("b.m4a")}}));
    // The keys keep the order of the nested object although both values were replaced.
    EXPECT_EQ(song.soundUrls().asObject()->keys(), (std::vector<std::string> {"m4aUrl", "songUrl"}));
    EXPECT_EQ(song.soundUrls().get("songUrl").toString(), "b.mp3");
    EXPECT_EQ(song.soundUrls().get("m4aUrl").toString(), "b.m4a");
    // A numeric id is read as text, and the null title counts as absent.
    EXPECT_EQ(song.getId(), "7");
    EXPECT_EQ(song.getTitle(), std::nullopt);
    EXPECT_EQ(song.getArtist(), "Low");
}

TEST_F(SongTest, ServerObjectsAndCoverPictures)
{
    Song bare(rt::Value::object({{"songUrl", rt::Value("a.mp3")}}));
    EXPECT_EQ(bare.soundUrls().asObject()->keys(), std::vector<std::string> {"songUrl"});
    Song both(rt::Value::object({{"m4aUrl", rt::Value("b.m4a")}, {"songUrl", rt::Value("b.mp3")}}));
    // Without "songUrls" the order is fixed, songUrl first, even though this record lists m4aUrl
    // first.
    EXPECT_EQ(both.soundUrls().asObject()->keys(), (std::vector<std::string> {"songUrl", "m4aUrl"}));
    EXPECT_EQ(both.soundUrls().get("m4aUrl").toString(), "b.m4a");
    // A record with no address yields an empty object and not null, so callers can look up keys in
    // it.
    EXPECT_TRUE(Song(rt::Value::object({{"id", rt::Value("1")}})).soundUrls().asObject()->empty());
    EXPECT_EQ(bare.getPictureUrl(), std::nullopt);
    // Full addresses pass unchanged and plain names go below the picture folder. Names that climb
    // out, start at the root, carry a query or use another scheme give no picture.
    struct Case {
        const char* picUrl;
        std::optional<std::string> expected;
    } cases[] = {
        {"https://c.test/a.jpg", "https://c.test/a.jpg"},
        {"abc.jpg", GameConfig::PICTURE_DIR_URL() + "abc.jpg"},
        {"../secret.png", std::nullopt},
        {"/abc.jpg", std::nullopt},
        {"a?b.jpg", std::nullopt},
        {"javascript:x", std::nullopt},
    };
    for (auto& c : cases) {
        Song s(rt::Value::object({{"picUrl", rt::Value(c.picUrl)}}));
        EXPECT_EQ(s.getPictureUrl(), c.expected) << c.picUrl;
    }
    EXPECT_EQ(bare.getProposalFromType("Year"), "");
}

} // namespace
} // namespace brimble
