/*
 * Exercises the picture loading against a local HTTPS server with the real fetcher and decoder, on
 * a loop the test drives by hand. A test starts loads, runs the loop until enough pictures or log
 * lines have arrived, then compares them with the requests the server recorded. The caches, the
 * logger, the loader hooks and the server are shared by all tests, so the fixture empties or
 * resets them around each one, and a log mark leaves out requests made earlier.
 */
#include "ui/GeneratedPicture.h"
#include "ui/PictureManager.h"

#include "core/log/Logger.h"
#include "logic/controller/SessionController.h"
#include "media/Song.h"
#include "platform/images/JpegFastEncoder.h"
#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "render/PngEncoder.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Sprite.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/render/OversizedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace brimble {
namespace {

using testing::DevServer;
using testing::ScriptedReply;

// Collects handed-out pictures in `handed` and warnings and errors in `logged`; the tests wait on
// the sizes of these two lists.
class PictureManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server is reached over https, so its certificate authority has to be known before
        // the first request.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        // Lines below the warning level are dropped, which lets tests compare the whole list
        // exactly.
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level >= Logger::LEVEL_WARN)
                logged.push_back(title + ": " + info);
        };
        rt::Loader::setDecoder(ImageDecoder::loaderDecoder());
        rt::Loader::setFetcher(ImageFetcher::fetcher());
        // Sends social network requests to the local server as well, under a path the tests can
        // look up in its log.
        PictureManager::graphBaseUrl = storage() + "/graph/";
        // Set for each test because the eviction test lowers it.
        PictureManager::cacheLimit = 200;
        reset();
        mark = server.logMark();
    }
    void TearDown() override
    {
        // The caches are static and would otherwise carry pictures over into the next test.
        reset();
        server.clearScripts();
        rt::Loader::setFetcher(nullptr);
        rt::Loader::setDecoder(nullptr);
        rt::URLRequestDefaults::setCAFile({});
        Logger::resetForTesting();
    }
    static void reset()
    {
        PictureManager::resetProfileImages();
        PictureManager::resetArtwork();
        PictureManager::resetImages();
        PictureManager::clearShopCache();
    }
    std::string storage() const { return server.url("storage"); }

    // A callback that records the pictures it is handed.
    UIUtils::PictureCallback recorder()
    {
        // The callback writes to the fixture, so a load must not complete after the test object is
        // gone.
        return [this](const std::shared_ptr<rt::BitmapData>& b, const std::shared_ptr<rt::DisplayObject>&) {
            handed.push_back(b);
        };
    }
    // `count` is the total since `handed` was last cleared, not the number of further pictures to
    // wait for.
    void waitFor(size_t count)
    {
        EXPECT_TRUE(loop->runUntil([&] { return handed.size() >= count; }));
    }
    // Waits until `lines` warnings or errors have been logged.
    void settle(size_t lines)
    {
        EXPECT_TRUE(loop->runUntil([&] { return logged.size() >= lines; }));
    }

    DevServer& server = DevServer::shared();
    rt::testing::ManualLoop loop;
    // The loading code reaches this object through SessionController::instance(), so addresses
    // entered here are the ones it finds for a platform id.
    SessionController session;
    int64_t mark {0};
    std::vector<std::shared_ptr<rt::BitmapData>> handed;
    std::vector<std::string> logged;
};

TEST_F(PictureManagerTest, APlatformPictureIsCachedSmallAndBigAndACacheHitCallsBackAtOnce)
{
    session.grandoPictureUrls["p1"] = storage() + "/pictures/p1";
    PictureManager::loadOtherUserPicture("fb1", "p1", recorder());
    // On a miss the callback must not run inside the call; the picture arrives only once the loop
    // turns.
    EXPECT_TRUE(handed.empty());
    waitFor(1);
    EXPECT_EQ(handed[0]->width(), 70);
    EXPECT_FALSE(handed[0]->transparent());
    // The host draws a disc, clear at the corners: an opaque copy shows the fill there, not black.
    EXPECT_EQ(handed[0]->getPixel(0, 0), 0xFFFFFFu);

    PictureManager::loadOtherUserPicture("fb1", "p1", recorder());
    // No loop run stands between the call and this check, which proves that a hit calls back
    // inside the call. It hands out the same bitmap object, not a copy.
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1], handed[0]);

    PictureManager::loadOtherUserPicture("fb1", "p1", recorder(), nullptr, true);
    waitFor(3);
    EXPECT_EQ(handed[2]->width(), 400);
    // The small and the big picture have separate keys, so one player fills two entries.
    EXPECT_EQ(PictureManager::cachedPlayerPictures(), 2u);
    auto requests = server.log(mark, "storage", "/pictures/p1");
    // Three calls made two requests, the second call having been served from the cache; the second
    // request is thus the big one.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].field("size"), "400");
    // A known platform address keeps the social network from being asked, although its id was
    // given too.
    EXPECT_TRUE(server.log(mark, "storage", "/graph/fb1/picture").empty());
}

TEST_F(PictureManagerTest, ExtendsThePlatformAddressByItsForm)
{
    struct Case {
        std::string url;
        bool big;
        testing::Fields query;
    };
    // The server's own address is https; an "http://" one reaches it only through the rewrite.
    std::string plain = "http://" + storage().substr(std::string("https://").size());
    const std::vector<Case> cases {
        {storage() + "/pictures/q1", false, {{"size", "70"}}},
        {storage() + "/pictures/q1?v=2", true, {{"v", "2"}, {"size", "400"}}},
        {storage() + "/pictures/q1?from=facebook", false, {{"from", "facebook"}, {"width", "70"}, {"height", "70"}}},
        {plain + "/pictures/q1?next=http://x", false, {{"next", "http://x"}, {"size", "70"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // All rows use the id "q1", so without the reset the second one would be a cache hit and
        // make no request.
        reset();
        handed.clear();
        int64_t before = server.logMark();
        EXPECT_TRUE(PictureManager::loadGrandoPicture("q1", c.url, recorder(), nullptr, c.big));
        waitFor(1);
        auto requests = server.log(before, "storage", "/pictures/q1");
        ASSERT_EQ(requests.size(), 1u);
        // The log keeps the query fields in name order.
        testing::Fields expected = c.query;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(requests[0].query, expected);
    }
}

TEST_F(PictureManagerTest, FallsBackToTheSocialNetworkWhenThePlatformAddressIsUnknown)
{
    // With neither an address nor a session entry the result is false and no load starts.
    EXPECT_FALSE(PictureManager::loadGrandoPicture("nobody", {}));
    PictureManager::loadOtherUserPicture("fb9", "nobody", recorder(), nullptr, true);
    waitFor(1);
    auto requests = server.log(mark, "storage", "/graph/fb9/picture");
    ASSERT_EQ(requests.size(), 1u);
    // The social network is asked for 170 pixels for a big picture, where the platform is asked
    // for 400.
    EXPECT_EQ(requests[0].field("width"), "170");
    EXPECT_EQ(requests[0].field("return_ssl_resources"), "1");
    EXPECT_EQ(handed[0]->height(), 170);
}

TEST_F(PictureManagerTest, AFailedPictureIsLoggedOnceAndAskedForAgainLater)
{
    // Calls without a callback have to be harmless; the log line is all they leave.
    PictureManager::loadPlayerPicture("", "x");
    PictureManager::loadPlayerPicture("u", "");
    EXPECT_EQ(logged,
        (std::vector<std::string> {"PictureManager: Failed to load player picture: no user id supplied",
            "PictureManager: Failed to load player picture: no picture url supplied"}));
    logged.clear();

    std::string url = storage() + "/pictures/missing7";
    PictureManager::loadPlayerPicture("missing7", url, recorder());
    settle(1);
    ASSERT_EQ(logged.size(), 1u);
    // A match of rfind at position 0 means "starts with". The error text after the dash is left
    // open here.
    EXPECT_EQ(logged[0].rfind("PictureManager: Failed to load picture \"" + url + "\" - ", 0), 0u) << logged[0];
    // A failure is not remembered, so the same call goes to the host a second time, as the request
    // count below confirms.
    PictureManager::loadPlayerPicture("missing7", url, recorder());
    settle(2);
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(server.log(mark, "storage", "/pictures/missing7").size(), 2u);
    // Each failure hands out the picture drawn from the id, the same each time, and keeps none.
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0]->pixels(), GeneratedPicture::person("missing7", PictureManager::PICTURE_SIDE)->pixels());
    EXPECT_EQ(handed[1]->pixels(), handed[0]->pixels());
    EXPECT_EQ(PictureManager::cachedPlayerPictures(), 0u);
}

// A playlist's cover from the local servers is the picture the game draws for the playlist's id
// where it has none: one id, one cover, on every screen.
TEST_F(PictureManagerTest, AServedPlaylistCoverIsThePictureDrawnForItsId)
{
    PictureManager::loadShopImage(storage() + "/images/facebook/cover7.png", recorder());
    waitFor(1);
    ASSERT_EQ(handed.size(), 1u);
    // The cover is drawn at the same 100 pixels the server sends, so that pixels at equal
    // positions can be compared.
    ASSERT_EQ(handed[0]->width(), 100);
    auto drawn = GeneratedPicture::cover("7", 100);
    // Inside the cover, away from its note: the shop's picture stands on white, the drawn one on nothing.
    for (auto [x, y] : {std::pair {50, 12}, std::pair {12, 50}, std::pair {85, 85}})
        EXPECT_EQ(handed[0]->getPixel32(x, y), drawn->getPixel32(x, y)) << x << "," << y;
    // Guards the comparison above: if all ids gave one colour, matching pixels would prove
    // nothing.
    EXPECT_NE(GeneratedPicture::cover("8", 100)->getPixel32(50, 12), drawn->getPixel32(50, 12))
        << "another id, another colour";
}

TEST_F(PictureManagerTest, RefusesWhatIsNoPictureOrTooBig)
{
    // 2049x1 breaks the limit by a single pixel in width, while the file stays small, so it is the
    // side and not the byte count that gets it refused.
    auto wide = PngEncoder::encode(*rt::BitmapData::create(PictureManager::MAX_PICTURE_SIDE + 1, 1, false));
    const std::vector<std::pair<std::string, std::string>> bodies {
        {"text", "no picture here"},
        {"wider than the limit", std::string(wide.begin(), wide.end())},
        {"over the file limit", std::string(rt::Loader::MAX_BYTES + 1, 'x')},
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        logged.clear();
        handed.clear();
        mark = server.logMark();
        server.script(ScriptedReply("storage", "/images/bad").withHeader("Content-Type", "image/png").withBody(body));
        PictureManager::loadImage(storage() + "/images/bad", recorder());
        settle(1);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].rfind("PictureManager: load error \"" + storage() + "/images/bad\" - ", 0), 0u)
            << logged[0];
        // Generic images have no drawn substitute, so a refusal shows up only in the log.
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(PictureManager::cachedImages(), 0u);
    }
}

// A small file that declares a huge picture is refused from its header, before it is decoded: a
// screen of them would otherwise take hundreds of megabytes. The cover drawn in its place shows.
TEST_F(PictureManagerTest, APictureHugeInsideIsRefusedBeforeItIsDecoded)
{
    // A valid 8x8 file that serves as the base for the jpeg row, where just the declared size is
    // huge.
    auto small = JpegFastEncoder().encodeToBytes(*rt::BitmapData::create(8, 8, false, 0xFF808080));
    struct Row {
        std::string name;
        std::vector<std::uint8_t> file;
        std::string size;
    };
    // Width and height differ in each row, so a swap of the two would show in the message. The
    // last row exceeds the limit in width alone; its height is exactly 2048.
    const std::vector<Row> rows {
        {"png", testing::blackPng(4095, 4096), "4095x4096"},
        {"jpeg", testing::jpegDeclaring(small, 4096, 4095), "4096x4095"},
        {"wide", testing::blackPng(8191, 2048), "8191x2048"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        logged.clear();
        handed.clear();
        std::string url = storage() + "/images/huge-" + r.name;
        server.script(ScriptedReply("storage", "/images/huge-" + r.name).withBody({r.file.begin(), r.file.end()}));
        PictureManager::loadShopImage(url, recorder());
        waitFor(1);
        // This is the Loader's own error text. A picture refused only after decoding would be
        // reported as "picture of ... is outside 1x1..2048x2048", so the wording shows where the
        // load was stopped.
        EXPECT_EQ(logged,
            (std::vector<std::string> {"PictureManager: load error \"" + url
                + "\" - Error #2124: Loaded file is too large: a picture of " + r.size
                + ", at most 2048 pixels a side."}));
        ASSERT_EQ(handed.size(), 1u);
        // A shop image has no id other than its address, so the cover is drawn from the address.
        EXPECT_EQ(handed[0]->pixels(), GeneratedPicture::cover(url, PictureManager::COVER_SIDE)->pixels());
    }
}

// A picture without an address is drawn of its kind where one is promised, and says so.
TEST_F(PictureManagerTest, AMissingAddressGivesTheDrawnPictureOfItsKind)
{
    // The song has an id but no picture address.
    Song song(rt::Value::object({{"id", "s9"}}));
    struct Row {
        const char* kind;
        std::function<void()> load;
        std::string warning;
        std::shared_ptr<rt::BitmapData> drawn; // null: nothing is handed out
    };
    // Each row holds a call, its warning and the picture expected. The loads are lambdas so that
    // they run inside the loop below, after the lists have been cleared.
    const std::vector<Row> rows {
        {"player", [&] { PictureManager::loadPlayerPicture("u9", "", recorder()); },
            "Failed to load player picture: no picture url supplied",
            GeneratedPicture::person("u9", PictureManager::PICTURE_SIDE)},
        {"artwork", [&] { PictureManager::loadArtwork(&song, recorder()); }, "No artwork specified",
            GeneratedPicture::cover(song.getBackEndLikeId(), PictureManager::COVER_SIDE)},
        {"shop image", [&] { PictureManager::loadShopImage("", recorder()); }, "no imageUrl specified",
            GeneratedPicture::cover("", PictureManager::COVER_SIDE)},
        {"image", [&] { PictureManager::loadImage("", recorder()); }, "no imageUrl specified", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        logged.clear();
        handed.clear();
        // No wait is needed: a missing address is answered inside the call itself, without a
        // Loader.
        r.load();
        EXPECT_EQ(logged, (std::vector<std::string> {"PictureManager: " + r.warning}));
        ASSERT_EQ(handed.size(), r.drawn ? 1u : 0u);
        if (r.drawn) {
            EXPECT_EQ(handed[0]->pixels(), r.drawn->pixels());
        }
    }
}

// A storage host that never answers cannot leave a holder grey: the load ends on the loop's
// clock, the failure names the address, and the drawn picture shows.
TEST_F(PictureManagerTest, ASilentHostEndsInALineNamingTheAddressAndTheDrawnPicture)
{
    // The pattern covers both addresses used below, and the reply stays in force until the scripts
    // are cleared in TearDown.
    server.script(ScriptedReply("storage", "/pictures/silent*").withDelay(2000).untilCleared());
    std::string player = storage() + "/pictures/silent-player";
    std::string cover = storage() + "/pictures/silent-cover";
    Song song(rt::Value::object({{"id", "s3"}, {"picUrl", cover}}));
    PictureManager::loadPlayerPicture("p3", player, recorder());
    PictureManager::loadArtwork(&song, recorder());
    // The condition never holds, so this just lets the loop run for a while, to show that silence
    // alone is not reported before the clock has moved.
    loop->runUntil([] { return false; }, 100);
    EXPECT_TRUE(logged.empty());
    // Moves the loop's clock by the full idle timeout, so the test doesn't have to sit through the
    // 15000 ms named in the messages.
    loop.advance(ImageFetcher::IDLE_TIMEOUT_MS);
    settle(2);
    // The two failures may come in either order. After the common prefix, "F" sorts before "[",
    // which puts the player's line first.
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged,
        (std::vector<std::string> {"PictureManager: Failed to load picture \"" + player
                + "\" - Error #2036: Load Never Completed. URL: " + player + " (nothing received for 15000 ms)",
            "PictureManager: [tolm] onArtworkLoadError:  IOErrorEvent = Error #2036: Load Never Completed. URL: "
                + cover + " (nothing received for 15000 ms) - \"" + cover + "\""}));
    ASSERT_EQ(handed.size(), 2u);
    // A timed-out load must leave the pending table too, or its Loader would be kept for good.
    EXPECT_EQ(PictureManager::loadsInFlight(), 0u);
}

TEST_F(PictureManagerTest, EveryLoaderHandedOutIsTheCallersOwn)
{
    std::vector<std::shared_ptr<rt::Loader>> loaders;
    // The lambda accepts a Loader and not a bitmap, so the Callback becomes a loader handler.
    PictureManager::Callback keep = [&](const std::shared_ptr<rt::Loader>& l,
                                        const std::shared_ptr<rt::DisplayObject>&) { loaders.push_back(l); };
    Song song(rt::Value::object({{"id", "s1"}, {"picUrl", storage() + "/images/cover1"}}));
    PictureManager::loadArtwork(&song, keep, nullptr, true);
    EXPECT_TRUE(loop->runUntil([&] { return loaders.size() == 1; }));
    PictureManager::loadArtwork(&song, keep, nullptr, true);
    PictureManager::loadArtwork(&song, keep, nullptr, true);
    // The two later calls were hits and called back at once, so three Loaders are here without
    // another loop run.
    ASSERT_EQ(loaders.size(), 3u);
    EXPECT_NE(loaders[0], loaders[1]);
    EXPECT_NE(loaders[1], loaders[2]);
    // A view showing one keeps it when another is handed out.
    auto view = rt::Sprite::create();
    view->addChild(loaders[1]);
    PictureManager::loadArtwork(&song, keep, nullptr, true);
    // If one Loader were shared, the next holder to add it would take it out of this view.
    EXPECT_EQ(loaders[1]->parent(), view);
    // Each clone decodes its own copy of the bytes, so the loop has to finish before their sizes
    // can be read.
    loop.runUntilIdle();
    for (const auto& l : loaders)
        EXPECT_DOUBLE_EQ(l->contentLoaderInfo()->width(), 120);
    // Four Loaders were handed out for a single request; the clones are made from the stored
    // bytes.
    EXPECT_EQ(server.log(mark, "storage", "/images/cover1").size(), 1u);
}

TEST_F(PictureManagerTest, AFullCacheLetsGoOfTheOldestWithoutDisposingItAndTheShopClearDisposes)
{
    PictureManager::cacheLimit = 2;
    for (const char* name : {"a1", "a2", "a3"}) {
        PictureManager::loadImage(storage() + "/images/" + name, recorder());
        // The argument is worked out before the wait begins, so it means one more than now.
        // Waiting for each picture in turn also fixes the storing order as a1, a2, a3.
        waitFor(handed.size() + 1);
    }
    EXPECT_EQ(PictureManager::cachedImages(), 2u);
    // a1 has been evicted, yet its pixels can still be read, because eviction only drops the
    // cache's reference.
    EXPECT_NO_THROW(handed[0]->getPixel32(0, 0));
    PictureManager::loadImage(storage() + "/images/a1", recorder());
    waitFor(4);
    // The second request proves that a1 had really left the cache.
    EXPECT_EQ(server.log(mark, "storage", "/images/a1").size(), 2u);

    PictureManager::loadShopImage(storage() + "/images/shop1", recorder(), nullptr, true);
    waitFor(5);
    EXPECT_TRUE(handed[4]->transparent());
    PictureManager::clearShopCache();
    // Reading a disposed bitmap throws, which is how the test tells clearing the shop cache from
    // mere eviction.
    EXPECT_ANY_THROW(handed[4]->getPixel32(0, 0));
    EXPECT_EQ(PictureManager::cachedShopImages(), 0u);
}

} // namespace
} // namespace brimble
