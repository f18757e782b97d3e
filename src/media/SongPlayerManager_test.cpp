/*
 * Checks how a song's address is chosen, how load times move the speed class, and how cached
 * players are shared and closed. The variant tests set global constants, the fake game and the
 * fake network, then compare the resulting address. The cache tests run on a fixture that switches
 * on what checkSoundCache() requires, and count disposed native players to tell a closed player
 * from one that merely left the map.
 */
#include "media/SongPlayerManager.h"

#include "media/ISound.h"
#include "media/M4aSound.h"
#include "media/Mp3Sound.h"
#include "media/Song.h"
#include "testing/media/MediaTestFixture.h"

#include <functional>

namespace brimble {
namespace {

using testing::MediaTest;

// The storage address set by the fixture plus the sample folder, which is what SAMPLE_DIR_URL()
// must yield for the relative names below.
constexpr const char* ROOT = "https://storage.test/samples/";

// Gives each AAC variant an address of its own, so the result shows which key was picked. A null
// argument leaves songUrl out altogether.
rt::Value allVariants(const char* songUrl = "abc.mp3")
{
    auto urls = rt::Value::object({
        {"aac-/mono/10s/", rt::Value("https://a.test/m10.m4a")},
        {"aac-/stereo/10s/", rt::Value("https://a.test/s10.m4a")},
        {"aac-/mono/15s/", rt::Value("https://a.test/m15.m4a")},
        {"aac-/stereo/15s/SD/", rt::Value("https://a.test/sd.m4a")},
        {"aac-/stereo/15s/HD/", rt::Value("https://a.test/hd.m4a")},
    });
    if (songUrl)
        urls.set("songUrl", rt::Value(songUrl));
    return urls;
}

class SongPlayerManagerTest : public MediaTest {
protected:
    SongPlayerManagerTest() { GameConfig::setStorageUrl("https://storage.test"); }
    SongPlayerManager manager;
};

// Each row starts from the defaults, changes one or two conditions and names the one address that
// must come out. Rows with only a songUrl skip the AAC choice and exercise the folder choice.
TEST_F(SongPlayerManagerTest, ChoosesTheVariant)
{
    struct Case {
        const char* name;
        std::function<void(SongPlayerManager&, testing::FakeGame&, brim::testing::FakeNetworkInfo&)> setUp;
        rt::Value urls;
        bool boost;
        std::optional<std::string> expected;
    } cases[] = {
        {"defaults", {}, allVariants(), false, "https://a.test/s10.m4a"},
        {"defaults, boost", {}, allVariants(), true, "https://a.test/sd.m4a"},
        {"slow",
            [](auto& m, auto&, auto&) {
                // Five loads of 5000 average 5000, which is above the slow limit. Without a boost
                // that means mono instead of stereo.
                for (int i = 0; i < 5; ++i)
                    m.logLoadingTime(5000);
            },
            allVariants(), false, "https://a.test/m10.m4a"},
        {"slow, boost",
            [](auto& m, auto&, auto&) {
                // The boosted choice itself lowers the class from 1 to 0 before reading it, hence
                // the mono 15 second variant and not stereo SD.
                for (int i = 0; i < 5; ++i)
                    m.logLoadingTime(5000);
            },
            allVariants(), true, "https://a.test/m15.m4a"},
        {"fast, boost", [](auto& m, auto&, auto&) { m.logLoadingTime(100); }, allVariants(), true,
            "https://a.test/hd.m4a"},
        {"AAC switched off", [](auto&, auto&, auto&) { GameConstants::useM4aLoading = false; }, allVariants(), false,
            std::string(ROOT) + "free/abc.mp3"},
        {"device without AAC",
            [](auto&, auto&, auto&) {
                // Both the model and the list must be set, since a model rules out AAC only when
                // it is found in the list.
                GameConstants::mobileDeviceModel = "iPhone3,1";
                GameConstants::noM4aDevices = {"iPhone3,1"};
            },
            allVariants(), false, std::string(ROOT) + "free/abc.mp3"},
        {"Android", [](auto&, auto&, auto&) { rt::Capabilities::useProfile("Android"); }, allVariants(), false,
            std::string(ROOT) + "free/abc.mp3"},
        {"Android with AAC",
            [](auto&, auto&, auto&) {
                // On Android the platform alone turns AAC off; this setting overrides that, and
                // the default stereo variant comes back.
                rt::Capabilities::useProfile("Android");
                GameConstants::useM4aOnAndroid = true;
            },
            allVariants(), false, "https://a.test/s10.m4a"},
        {"chosen variant missing", {},
            rt::Value::object(
                {{"aac-/mono/10s/", rt::Value("https://a.test/m10.m4a")}, {"songUrl", rt::Value("abc.mp3")}}),
            false, std::string(ROOT) + "free/abc.mp3"},
        {"boost, VIP on Wi-Fi", [](auto&, auto& g, auto&) { g.vip = true; },
            rt::Value::object({{"songUrl", rt::Value("abc.mp3")}}), true, std::string(ROOT) + "paid/20sHD/abc.mp3"},
        {"boost, VIP off Wi-Fi",
            [](auto&, auto& g, auto& n) {
                // VIP status without Wi-Fi still earns the paid folder through the boost, but not
                // its HD version.
                g.vip = true;
                n.wifi = false;
            },
            rt::Value::object({{"songUrl", rt::Value("abc.mp3")}}), true, std::string(ROOT) + "paid/20s/abc.mp3"},
        {"premium, not VIP", [](auto&, auto&, auto&) { GameConstants::isPremium = true; },
            rt::Value::object({{"songUrl", rt::Value("abc.mp3")}}), false, std::string(ROOT) + "paid/20sHD/abc.mp3"},
        {"absolute songUrl", {}, rt::Value::object({{"songUrl", rt::Value("http://x.test/a.mp3")}}), false,
            "http://x.test/a.mp3"},
        {"m4aUrl only", {}, rt::Value::object({{"m4aUrl", rt::Value("https://x.test/a.m4a")}}), false,
            "https://x.test/a.m4a"},
        {"nothing", {}, rt::Value::object({{"songUrl", rt::Value::null()}}), false, std::nullopt},
    };
    for (auto& c : cases) {
        // The settings are global, so a row would inherit the changes of the one before it. The
        // order matters: the reset wipes the storage address, which is then set again, and setUp
        // comes last so that nothing overwrites it.
        rt::testing::resetAll();
        GameConfig::setStorageUrl("https://storage.test");
        rt::Capabilities::useProfile("Desktop");
        game.vip = false;
        network.wifi = true;
        // A new manager per row starts with vipSpeed 1 and no load times. It is built after the
        // reset because its constructor reads the fast limit.
        SongPlayerManager m;
        if (c.setUp)
            c.setUp(m, game, network);
        EXPECT_EQ(m.getUrlString(c.urls, c.boost), c.expected) << c.name;
    }
}

// The names cover parent folders, a leading slash, a backslash, query and fragment marks, a scheme
// and a line break. The usable m4aUrl beside them shows that a refused songUrl isn't replaced by
// it.
TEST_F(SongPlayerManagerTest, RelativeNamesThatLeaveTheSampleFolderCountAsAbsent)
{
    GameConstants::useM4aLoading = false;
    for (const char* name :
        {"../x.mp3", "a/../../x.mp3", "/etc/x.mp3", "a\\b.mp3", "a?b=1.mp3", "a#b.mp3", "file:x.mp3", "a\nb.mp3"}) {
        auto urls = rt::Value::object({{"songUrl", rt::Value(name)}, {"m4aUrl", rt::Value("https://x.test/a.m4a")}});
        EXPECT_EQ(manager.getUrlString(urls), std::nullopt) << name;
        EXPECT_EQ(manager.getSound(urls), nullptr) << name;
    }
    // The counterpart: a subfolder, hyphen and underscore are accepted and keep their place below
    // the free folder.
    EXPECT_EQ(manager.getUrlString(rt::Value::object({{"songUrl", rt::Value("sub/a-b_c.mp3")}})),
        std::string(ROOT) + "free/sub/a-b_c.mp3");
}

TEST_F(SongPlayerManagerTest, SpeedClassesFromTheLastFiveLoads)
{
    // The fast limit of 1000 plus 5, before anything was logged.
    EXPECT_EQ(manager.averageLoadTime(), 1005);
    for (int t : {100, 200, 300, 400, 500, 600})
        manager.logLoadingTime(t);
    // The first time, 100, has left the window: (200 + 300 + 400 + 500 + 600) / 5 = 400.
    EXPECT_EQ(manager.averageLoadTime(), 400);
    EXPECT_EQ(manager.loadingTimes.size(), 5u);

    // From class 2, two slow choices reach class 0.
    manager.vipSpeed = 2;
    // Five entries push out all the earlier short times, so the average is exactly 5000.
    for (int i = 0; i < 5; ++i)
        manager.logLoadingTime(5000);
    manager.adjustDownloadSpeed();
    EXPECT_EQ(manager.vipSpeed, 1);
    manager.adjustDownloadSpeed();
    // At the lowest class a further slow step changes nothing.
    manager.adjustDownloadSpeed();
    EXPECT_EQ(manager.vipSpeed, 0);
}

TEST_F(SongPlayerManagerTest, FactoryByTypeAndPlatform)
{
    EXPECT_NE(std::dynamic_pointer_cast<Mp3Sound>(manager.getSoundFromUrl("https://x.test/a.mp3")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<M4aSound>(manager.getSoundFromUrl("https://x.test/a.m4a")), nullptr);
    EXPECT_FALSE(manager.isM4a("https://x.test/a.M4A"));
}

// Meets the conditions under which checkSoundCache() stores players: a mobile device and the
// game's "quizPreloading" test. The addresses from url() end in "m4a", which is the remaining one
// that depends on the URL.
class SoundCacheTest : public SongPlayerManagerTest {
protected:
    SoundCacheTest()
    {
        GameConstants::isMobile = true;
        game.enabledTests = {"quizPreloading"};
        useDevice("iPhone5");
        AirAACPlayer::setLoadModeForTesting(AirAACPlayer::LoadMode::Hold);
    }
    static std::string url(int i) { return "https://a.test/" + std::to_string(i) + ".m4a"; }
};

TEST_F(SoundCacheTest, TheThirtyFirstEntryStaysUntilTheNextCheckWhichClosesTheUnheld)
{
    MobileSongPlayerManager m;
    std::vector<std::shared_ptr<ISound>> players;
    // The check before the last insertion sees 30 entries, which is not over the limit, so all 31
    // are stored.
    for (int i = 0; i < 31; ++i)
        players.push_back(m.checkSoundCache(url(i), true));
    EXPECT_EQ(SongPlayerManager::cacheSizeForTesting(), 31u);
    players[5]->hold(); // a song still holds this one
    for (auto& p : players)
        p->doLoad();
    // Here the check sees 31 and purges. The new player isn't stored because the flag is false, so
    // the cache ends up empty and not with one entry.
    auto fresh = m.checkSoundCache("https://a.test/new.m4a", false);
    EXPECT_EQ(game.events, std::vector<std::string> {"Purging M4A cache"});
    EXPECT_EQ(SongPlayerManager::cacheSizeForTesting(), 0u);
    // Every player but the held one was closed: its native half is gone.
    EXPECT_EQ(AirAACPlayer::nativeDisposeCountForTesting(), 30);
    // The vector still references every player, so the disposals counted here come from close()
    // and not from destructors.
    players[5]->close();
    EXPECT_EQ(AirAACPlayer::nativeDisposeCountForTesting(), 31);
}

TEST_F(SoundCacheTest, ACachedPlayerIsReturnedEvenUnaskedAndRemovedOnlyByItself)
{
    MobileSongPlayerManager m;
    auto cached = m.checkSoundCache(url(1), true);
    EXPECT_EQ(m.checkSoundCache(url(1), false), cached);
    // Made past the cache, so two players exist for one URL. Closing this one must leave the
    // other's entry in place, which is the case the `only` argument of remove() exists for.
    auto other = m.getSoundFromUrl(url(1));
    other->close();
    EXPECT_EQ(SongPlayerManager::cachedForTesting(url(1)), cached);
    cached->close();
    EXPECT_EQ(SongPlayerManager::cachedForTesting(url(1)), nullptr);
    // No caching on the desktop.
    GameConstants::isMobile = false;
    // Both results live until the comparison is done, so differing pointers really mean two
    // players and not a reused address.
    EXPECT_NE(m.checkSoundCache(url(2), true), m.checkSoundCache(url(2), true));
}

TEST_F(SoundCacheTest, TwoSongsOnOneCachedPlayerEndItOnlyWhenBothLetGo)
{
    // Offers just the variant that an unboosted request with default load times picks, so both
    // songs arrive at the same URL.
    auto urls = rt::Value::object({{"aac-/stereo/10s/", rt::Value(url(7))}});
    auto first = std::make_shared<Song>(rt::Value::object({{"songUrls", urls}}));
    auto second = std::make_shared<Song>(rt::Value::object({{"songUrls", urls}}));
    int ready = 0;
    first->load([&](rt::Event*) { ++ready; }, false, false, true);
    second->load([&](rt::Event*) { ++ready; }, false, false, true);
    ASSERT_NE(first->sound(), nullptr);
    EXPECT_EQ(first->sound(), second->sound());
    // One preparation of the shared player must reach both songs' callbacks, which is why ready
    // becomes 2.
    AirAACPlayer::prepareHeldForTesting(10000);
    loop.runUntilIdle();
    EXPECT_EQ(ready, 2);

    // The first song lets go while the second still holds the player: nothing is disposed and the
    // length stays readable.
    first->abort();
    EXPECT_EQ(AirAACPlayer::nativeDisposeCountForTesting(), 0);
    EXPECT_EQ(second->sound()->length(), 10000);
    second->play();
    // With the last holder gone, the native player is disposed once and its cache entry disappears
    // too.
    second->abort();
    EXPECT_EQ(AirAACPlayer::nativeDisposeCountForTesting(), 1);
    EXPECT_EQ(SongPlayerManager::cachedForTesting(url(7)), nullptr);
}

} // namespace
} // namespace brimble
