/*
 * Drives the iOS, Android and MP3 sound players through loading, failure and disposal and checks
 * what they report. The M4A tests put AirAACPlayer in Hold mode, start a load, then prepare or
 * fail it by hand. They run the loop after that answer and before they look, which separates what
 * doLoad() reports itself from what arrives later.
 */
#include "media/M4aSound.h"
#include "media/Mp3Sound.h"
#include "platform/M4aSoundAndroid.h"
#include "platform/M4aSoundiOS.h"
#include "testing/media/MediaTestFixture.h"

namespace brimble {
namespace {

class SoundPlayersTest : public testing::MediaTest {
protected:
    std::vector<std::string> record(ISound& sound)
    {
        // Listeners are added on every call, so calling this twice for one sound would enter each
        // event twice. The list is shared by all sounds of a test and must be cleared between
        // steps.
        for (const char* type : {"open", "progress", "complete", "ioError"})
            sound.events().addEventListener(type, [this, type] { events.push_back(type); });
        return events;
    }
    std::vector<std::string> events;
};

TEST_F(SoundPlayersTest, IosPlayerOnAPreparedClipReportsInOrderBeforeReturning)
{
    useDevice("iPhone5");
    AirAACPlayer::setLoadModeForTesting(AirAACPlayer::LoadMode::Hold);
    auto sound = M4aSoundiOS::create("https://a.test/x.m4a");
    EXPECT_EQ(sound->progress(), -1);
    record(*sound);
    sound->doLoad();
    EXPECT_EQ(sound->nativePlayer()->state(), "loading");
    events.clear();
    // The count of 1 below is what proves that the second call joined the running load.
    sound->doLoad(); // in "loading": listens, starts no second load
    EXPECT_EQ(AirAACPlayer::nativeLoadCountForTesting(), 1);
    EXPECT_EQ(events, (std::vector<std::string> {"open", "progress"}));
    events.clear();
    AirAACPlayer::prepareHeldForTesting(30000);
    loop.runUntilIdle();
    EXPECT_EQ(events, std::vector<std::string> {"complete"});
    events.clear();
    sound->doLoad(); // ready: everything before returning
    EXPECT_EQ(events, (std::vector<std::string> {"open", "progress", "complete"}));
    EXPECT_EQ(AirAACPlayer::nativeLoadCountForTesting(), 1);
    EXPECT_EQ(sound->length(), 30000);
    EXPECT_EQ(sound->progress(), 30000); // not playing: the duration
    sound->close();
    EXPECT_EQ(sound->nativePlayer()->state(), "disposed");
    EXPECT_EQ(sound->length(), -1);
}

TEST_F(SoundPlayersTest, AndroidPlayerRoundsAndReportsItsErrors)
{
    useDevice("Android");
    AirAACPlayer::setLoadModeForTesting(AirAACPlayer::LoadMode::Hold);
    auto ready = M4aSoundAndroid::create("https://a.test/x.m4a");
    record(*ready);
    ready->doLoad();
    // The odd 15049 shows the rounding: length() below must give 15000, where the iOS player gives
    // its 30000 unchanged.
    AirAACPlayer::prepareHeldForTesting(15049);
    loop.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> {"progress", "complete"}));
    EXPECT_EQ(ready->length(), 15000);

    // The first sound still has its listeners, so only clearing the list keeps its events out of
    // the second half.
    events.clear();
    auto failing = M4aSoundAndroid::create("https://a.test/y.m4a");
    record(*failing);
    failing->doLoad();
    AirAACPlayer::failHeldForTesting("decoder refused");
    loop.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> {"progress", "ioError"}));
    EXPECT_EQ(game.events, std::vector<std::string> {"Android M4A error"});
}

TEST_F(SoundPlayersTest, StatusesAfterDisposeAreIgnored)
{
    useDevice("iPhone5");
    AirAACPlayer::setLoadModeForTesting(AirAACPlayer::LoadMode::Hold);
    auto player = AirAACPlayer::create("https://a.test/x.m4a");
    player->load();
    AirAACPlayer::prepareHeldForTesting(1000);
    // Disposing between the preparation and the loop run makes the status arrive late. Had it been
    // taken, the duration would be 1000 and not -1.
    player->dispose();
    loop.runUntilIdle();
    EXPECT_EQ(player->state(), "disposed");
    EXPECT_EQ(player->duration(), -1);
}

TEST_F(SoundPlayersTest, Mp3ProgressBeforePlayIsMinusOne)
{
    auto sound = Mp3Sound::create("https://a.test/x.mp3");
    EXPECT_EQ(sound->progress(), -1);
    EXPECT_FALSE(sound->isM4a());
}

} // namespace
} // namespace brimble
