/*
 * Taps buttons built from the symbol library and plays the part of the download through fake
 * sounds, whose finish() and fail() end a load when the test chooses. The results are read from
 * frame labels, from the calls each sound noted and from the events the fake game logged. The
 * manager's state is static, so the fixture resets it before and after each test.
 */
#include "ui/ReplayMusicButtonManager.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BasePlayMusicButton.h"
#include "art/widgets/WidgetBases.h"
#include "media/ISound.h"
#include "media/Song.h"
#include "media/SongPlayerManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "testing/media/FakeSongPlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

using testing::FakeSongPlayerManager;
using testing::FakeSound;

// Owns the loop, stage, fake game and songs that the static manager works against during a test.
struct ReplayMusicButtonManagerTest : ::testing::Test {
    ReplayMusicButtonManagerTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        // Sounds requested by the songs then show up in songs->sounds, in the order of the loads.
        game.songs = songs;
    }
    // The destructor body runs before the members are destroyed, so the manager lets go of its
    // button and listener while the loop and stage still exist.
    ~ReplayMusicButtonManagerTest() override { rt::testing::resetAll(); }
    std::shared_ptr<BasePlayMusicButton> button(const char* id)
    {
        auto b = SymbolLibrary::instance().createAs<BasePlayMusicButton>("LoadingPlayMusicButton");
        // The ring matters here: without it the manager's frame handler returns early and a clip
        // would never reach its end.
        EXPECT_TRUE(b && b->musicPlayingProgress);
        // On the stage, where the frames reach it.
        stage->addChild(b);
        auto song = std::make_shared<Song>(rt::Value::object({{"id", id}, {"songUrl", std::string(id) + ".mp3"}}));
        rows.push_back(song);
        ReplayMusicButtonManager::setupPlayMusicButton(b, song);
        return b;
    }
    static std::string label(const std::shared_ptr<BasePlayMusicButton>& b)
    {
        // A frame without a label reads as an empty string, which matches neither button state.
        return b->currentFrameLabel().value_or("");
    }
    // Counts the game's log and not the tracking list, so draining that list leaves this number
    // alone.
    int clipRecords() const
    {
        return static_cast<int>(std::count(game.events.begin(), game.events.end(), "Play Song Clip"));
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::FakeGame game;
    std::shared_ptr<FakeSongPlayerManager> songs {std::make_shared<FakeSongPlayerManager>()};
    std::vector<std::shared_ptr<Song>> rows;
};

TEST_F(ReplayMusicButtonManagerTest, OneClipPlaysAtATimeAndAClipPlayedToTheEndIsRecorded)
{
    auto first = button("a");
    auto second = button("b");
    EXPECT_EQ(label(first), "playButton");
    ReplayMusicButtonManager::onPlayMusicButtonClick(first);
    // One load makes one sound, so the size of this list shows whether a tap really started a
    // load.
    ASSERT_EQ(songs->sounds.size(), 1u);
    EXPECT_TRUE(ReplayMusicButtonManager::songIsLoading());
    songs->sounds[0]->finish();
    EXPECT_FALSE(ReplayMusicButtonManager::songIsLoading());
    EXPECT_EQ(label(first), "pauseButton");

    // Another button pauses the first clip, unrecorded, and plays its own.
    ReplayMusicButtonManager::onPlayMusicButtonClick(second);
    EXPECT_EQ(label(first), "playButton");
    EXPECT_EQ(songs->sounds[0]->calls.back(), "pause");
    ASSERT_EQ(songs->sounds.size(), 2u);
    songs->sounds[1]->finish();
    EXPECT_EQ(label(second), "pauseButton");
    // Two clips have started and one was paused, but a record is made only when a clip ends, is
    // stopped or is aborted.
    EXPECT_EQ(clipRecords(), 0);

    // Moves the clip far enough for progress() to reach 1, so the next frame takes the
    // stopSongPlayback branch.
    songs->sounds[1]->position = 10000;
    loop.stepFrames(1);
    EXPECT_EQ(label(second), "playButton");
    EXPECT_EQ(second->musicPlayingProgress->currentFrame(), 1);
    EXPECT_EQ(clipRecords(), 1);
    EXPECT_EQ(ReplayMusicButtonManager::getPlayBackTrackingInfo().asArray()->length(), 1u);
    EXPECT_EQ(ReplayMusicButtonManager::getPlayBackTrackingInfo().asArray()->length(), 0u) << "handed out once";
    // The end of the clip already cleared the current song and button, so this call has nothing
    // left to act on.
    ReplayMusicButtonManager::stopSongPlayback();
    EXPECT_EQ(clipRecords(), 1) << "nothing playing, nothing recorded";
}

TEST_F(ReplayMusicButtonManagerTest, AnAbortOrAFailedDownloadLetsTheNextTapLoad)
{
    // Each case ends the first load in its own way; the steps before and after are shared.
    struct Case {
        const char* name;
        std::function<void(ReplayMusicButtonManagerTest&)> end;
    };
    for (const Case& c : {Case {"abort",
                              [](ReplayMusicButtonManagerTest&) {
                                  // The abort clears the song and the loading flag, and the stop
                                  // then clears the button.
                                  ReplayMusicButtonManager::abortSong();
                                  ReplayMusicButtonManager::stopSongPlayback();
                              }},
             Case {"failed offline", [](ReplayMusicButtonManagerTest& t) {
                       // The fixture's rows still own this song, so the manager's weak loadingSong
                       // has not expired and hasGivenUp() has to tell that the load is over.
                       t.game.online = false;
                       t.songs->sounds.back()->fail();
                   }}}) {
        // Both cases share one fixture, so the manager and the sound list start afresh to make the
        // counts below begin at zero.
        ReplayMusicButtonManager::resetForTesting();
        songs->sounds.clear();
        auto b = button("c");
        ReplayMusicButtonManager::onPlayMusicButtonClick(b);
        ASSERT_EQ(songs->sounds.size(), 1u) << c.name;
        c.end(*this);
        game.online = true;
        auto other = button("d");
        ReplayMusicButtonManager::onPlayMusicButtonClick(other);
        // The first sound stays in the list, so two means the new tap got a load of its own.
        ASSERT_EQ(songs->sounds.size(), 2u) << c.name << ": the next tap must load";
        songs->sounds.back()->finish();
        EXPECT_EQ(label(other), "pauseButton") << c.name;
    }
}

TEST_F(ReplayMusicButtonManagerTest, AClipLoadedForASongNoLongerCurrentStaysSilent)
{
    auto first = button("e");
    auto second = button("f");
    ReplayMusicButtonManager::onPlayMusicButtonClick(first);
    // Tapped during the first load: the second becomes current without a load of its own.
    ReplayMusicButtonManager::onPlayMusicButtonClick(second);
    ASSERT_EQ(songs->sounds.size(), 1u);
    // The finished clip belongs to the first song while the second is current, so playSong clears
    // the flag and returns before play().
    songs->sounds[0]->finish();
    EXPECT_TRUE(std::find(songs->sounds[0]->calls.begin(), songs->sounds[0]->calls.end(), "play")
        == songs->sounds[0]->calls.end());
    EXPECT_EQ(label(first), "playButton");
    EXPECT_EQ(label(second), "playButton");
    EXPECT_FALSE(ReplayMusicButtonManager::songIsLoading());
    // The second button still shows "playButton" and the flag is clear, so the same tap that was
    // held back before now loads.
    ReplayMusicButtonManager::onPlayMusicButtonClick(second);
    ASSERT_EQ(songs->sounds.size(), 2u);
    songs->sounds[1]->finish();
    EXPECT_EQ(label(second), "pauseButton");
}

} // namespace
} // namespace brimble
