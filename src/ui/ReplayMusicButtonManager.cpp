/*
 * Keeps one current song and button for the whole process and moves that pair through loading,
 * playing, pausing and stopping. A tap enters through onPlayMusicButtonClick, where the button's
 * frame label picks the branch: "playButton" loads, "pauseButton" pauses. The load callback leads
 * to playSong, which starts a per-frame listener that fills the ring and ends the clip through
 * stopSongPlayback. A button has to go through setupPlayMusicButton first, or its tap finds no
 * song and loads nothing.
 */
#include "ui/ReplayMusicButtonManager.h"

#include "art/widgets/BasePlayMusicButton.h"
#include "core/seams/IGame.h"
#include "media/Song.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/Event.h"
#include "runtime/testing/ResetList.h"

#include <cmath>
#include <utility>
#include <vector>

namespace brimble {

namespace {

// Buttons in the list are held weakly and songs strongly, so a discarded row can die while its
// entry waits to be pruned.
struct State {
    std::shared_ptr<Song> currentPlayingSong;
    std::shared_ptr<BasePlayMusicButton> currentPlayingButton;
    rt::Value playbackEvents {rt::Value::newArray()};
    bool songIsLoading {false};
    // The song whose clip is loading, to tell a download that gave up.
    std::weak_ptr<Song> loadingSong;
    // Zero means no listener; otherwise the id belongs to currentPlayingButton.
    rt::ListenerId enterFrame {0};
    // The song of each button set up, by button.
    std::vector<std::pair<std::weak_ptr<BasePlayMusicButton>, std::shared_ptr<Song>>> songs;
};

State& state()
{
    static State s;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::ReplayMusicButtonManager", &ReplayMusicButtonManager::resetForTesting};
    return s;
}

std::shared_ptr<Song> songOf(const std::shared_ptr<BasePlayMusicButton>& button)
{
    // Returns null for a button that was never set up. Expired entries are pruned first, so the
    // list does not grow with dead rows.
    auto& songs = state().songs;
    std::shared_ptr<Song> found;
    std::erase_if(songs, [](const auto& entry) { return entry.first.expired(); });
    for (const auto& [weak, song] : songs) {
        if (weak.lock() == button)
            found = song;
    }
    return found;
}

void stopListening()
{
    // The id is removed from currentPlayingButton, so call this before that pointer is cleared or
    // replaced.
    State& s = state();
    if (s.currentPlayingButton && s.enterFrame)
        s.currentPlayingButton->removeEventListener(s.enterFrame);
    s.enterFrame = 0;
}

} // namespace

const std::shared_ptr<Song>& ReplayMusicButtonManager::currentPlayingSong()
{
    return state().currentPlayingSong;
}

bool ReplayMusicButtonManager::songIsLoading()
{
    return state().songIsLoading;
}

void ReplayMusicButtonManager::resetForTesting()
{
    // The listener goes first, because the button and id needed to remove it are lost with the old
    // State.
    stopListening();
    state() = State();
}

rt::Value ReplayMusicButtonManager::getPlayBackTrackingInfo()
{
    rt::Value events = state().playbackEvents;
    state().playbackEvents = rt::Value::newArray();
    return events;
}

void ReplayMusicButtonManager::setupPlayMusicButton(
    const std::shared_ptr<BasePlayMusicButton>& playMusicButton, const std::shared_ptr<Song>& song)
{
    if (!playMusicButton)
        return;
    auto& songs = state().songs;
    // Compared by owner, not locked: a list refilling a row as it scrolls sets a button up each
    // time, and locking every entry's button cost more than the rest of the setting up.
    std::erase_if(songs, [&](const auto& entry) {
        return entry.first.expired()
            || (!entry.first.owner_before(playMusicButton) && !playMusicButton.owner_before(entry.first));
    });
    // Earlier entries for this button are gone by now, so a reused row plays its new song.
    songs.emplace_back(playMusicButton, song);
    playMusicButton->gotoAndStop("playButton");
    if (playMusicButton->musicPlayingProgress)
        playMusicButton->musicPlayingProgress->gotoAndStop(1);
}

void ReplayMusicButtonManager::onPlayMusicButtonClick(const std::shared_ptr<BasePlayMusicButton>& playBtn)
{
    if (!playBtn)
        return;
    State& s = state();
    auto song = songOf(playBtn);
    // Pausing acts on the stored pair, so it has to come before the pair is replaced below.
    if (s.currentPlayingButton && s.currentPlayingButton != playBtn)
        pauseSongPlayback();
    s.currentPlayingButton = playBtn;
    s.currentPlayingSong = song;
    const auto label = playBtn->currentFrameLabel();
    if (label == "playButton")
        loadSong(playBtn, song);
    else if (label == "pauseButton")
        pauseSongPlayback();
}

void ReplayMusicButtonManager::loadSong(
    const std::shared_ptr<BasePlayMusicButton>& playBtn, const std::shared_ptr<Song>& song)
{
    State& s = state();
    // A download that gave up (its error popup) never reports its clip: it no longer holds the
    // buttons back.
    auto loading = s.loadingSong.lock();
    if (s.songIsLoading && (!loading || loading->hasGivenUp()))
        s.songIsLoading = false;
    // A tap during another song's load starts nothing, yet its button is already current and needs
    // one more tap.
    if (s.songIsLoading || !song)
        return;
    // Set before load(), so a callback that ran at once would still leave the flag cleared.
    s.songIsLoading = true;
    s.loadingSong = song;
    if (playBtn->musicPlayingProgress)
        playBtn->musicPlayingProgress->gotoAndStop(1);
    // The callback does not keep the song alive. If the song dies first, playSong is not reached
    // and the next loadSong clears the flag through the expired loadingSong.
    std::weak_ptr<Song> weak = song;
    song->load(
        [weak](rt::Event*) {
            if (auto loaded = weak.lock())
                playSong(loaded);
        },
        true, false, false);
}

void ReplayMusicButtonManager::playSong(const std::shared_ptr<Song>& loaded)
{
    State& s = state();
    // Cleared ahead of the check below, so even a clip that stays silent frees the next tap to
    // load.
    s.songIsLoading = false;
    // A clip that arrives for a song no longer current stays silent.
    if (!s.currentPlayingSong || s.currentPlayingSong != loaded || !s.currentPlayingButton)
        return;
    s.currentPlayingSong->play();
    s.currentPlayingButton->gotoAndStop("pauseButton");
    // A clip resumed after a pause comes through here too; dropping any old listener keeps a
    // single one per frame.
    stopListening();
    s.enterFrame = s.currentPlayingButton->addEventListener(rt::Event::ENTER_FRAME, [] { onPlayButtonEnterFrame(); });
}

void ReplayMusicButtonManager::pauseSongPlayback()
{
    State& s = state();
    if (!s.currentPlayingSong)
        return;
    // The pair stays current and nothing is recorded, so a later tap can resume the song through
    // loadSong.
    s.currentPlayingSong->pause();
    if (s.currentPlayingButton)
        s.currentPlayingButton->gotoAndStop("playButton");
    stopListening();
}

void ReplayMusicButtonManager::onPlayButtonEnterFrame()
{
    State& s = state();
    const auto& button = s.currentPlayingButton;
    if (!button || !button->musicPlayingProgress || !s.currentPlayingSong
        || button->currentFrameLabel() != "pauseButton")
        return;
    // With 118 frames, progress 0 shows frame 1, 0.5 shows floor(59) + 1 = 60, and 0.999 shows
    // 118. Progress 1 would give 119, so it ends the clip instead.
    const double p = s.currentPlayingSong->progress();
    if (p < 1)
        button->musicPlayingProgress->gotoAndStop(static_cast<int>(std::floor(p * PROGRESS_FRAMES)) + 1);
    else
        stopSongPlayback();
}

void ReplayMusicButtonManager::record(const std::shared_ptr<Song>& song)
{
    rt::Value data = song->getPlaybackData();
    state().playbackEvents.asArray()->push(data);
    if (IGame* game = IGame::instance())
        game->logEvent("Play Song Clip", song->getPlaybackData());
}

void ReplayMusicButtonManager::stopSongPlayback()
{
    State& s = state();
    if (s.currentPlayingButton) {
        // After abortSong the song is null but the button is still current, so this block resets
        // the button and the record below is skipped.
        if (s.currentPlayingSong)
            s.currentPlayingSong->stop();
        s.currentPlayingButton->gotoAndStop("playButton");
        stopListening();
        if (s.currentPlayingButton->musicPlayingProgress)
            s.currentPlayingButton->musicPlayingProgress->gotoAndStop(1);
    }
    if (s.currentPlayingSong)
        record(s.currentPlayingSong);
    s.currentPlayingButton = nullptr;
    s.currentPlayingSong = nullptr;
}

void ReplayMusicButtonManager::abortSong()
{
    State& s = state();
    if (!s.currentPlayingSong)
        return;
    record(s.currentPlayingSong);
    s.currentPlayingSong->abort();
    // Clearing the song keeps a following stopSongPlayback from recording the same clip twice.
    s.currentPlayingSong = nullptr;
    // The cancelled download never reports its clip.
    s.songIsLoading = false;
}

} // namespace brimble
