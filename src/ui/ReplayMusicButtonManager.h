#pragma once

// The small circular play buttons of song lists: a tap plays the song's clip (one clip at a time
// in the whole game), a ring on the button fills while it plays, and every finished or stopped
// clip is recorded for tracking.

#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

class BasePlayMusicButton;
class Song;

class ReplayMusicButtonManager {
public:
    ReplayMusicButtonManager() = delete;

    static constexpr int PROGRESS_FRAMES = 118;

    // The playback records since the last call, oldest first; the list is emptied.
    static rt::Value getPlayBackTrackingInfo();
    // A row's button shows "playButton" with its ring empty and plays `song` when tapped.
    static void setupPlayMusicButton(
        const std::shared_ptr<BasePlayMusicButton>& playMusicButton, const std::shared_ptr<Song>& song);
    static void onPlayMusicButtonClick(const std::shared_ptr<BasePlayMusicButton>& playBtn);
    // The current clip stops and is recorded; its button returns to "playButton".
    static void stopSongPlayback();
    // The current clip's download is cancelled and the clip recorded; stopSongPlayback follows.
    static void abortSong();

    static const std::shared_ptr<Song>& currentPlayingSong();
    static bool songIsLoading();
    static void resetForTesting();

private:
    static void loadSong(const std::shared_ptr<BasePlayMusicButton>& playBtn, const std::shared_ptr<Song>& song);
    static void playSong(const std::shared_ptr<Song>& loaded);
    static void pauseSongPlayback();
    static void onPlayButtonEnterFrame();
    static void record(const std::shared_ptr<Song>& song);
};

} // namespace brimble
