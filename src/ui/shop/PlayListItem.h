#pragma once

#include "ui/generic/Part.h"

#include <memory>

namespace rt {
class MovieClip;
}

namespace brimble {

class Playlist;

// A row of the old category list: picture, name fitted with "...", mastery stars, the region's
// flag, and either the on-off state of an owned playlist or its price ("free" while the player has
// free playlists to take). Each display on the stage shows the ownership as it is then.
class PlayListItem : public Part {
public:
    static std::shared_ptr<PlayListItem> create();

    void setData(const std::shared_ptr<Playlist>& playlist, bool whiteLineVisible = true, bool grayLineVisible = true,
        bool showFlag = true, bool showMastery = true, bool loadPicture = true);
    void doLoadImage();
    void resetChangingPlaylistInfo();

    const std::shared_ptr<rt::MovieClip>& slot() const { return _slot; }
    const std::shared_ptr<Playlist>& playlist() const { return _playlist; }
    bool imageLoaded() const { return _imageLoaded; }

private:
    PlayListItem() = default;
    void onArrive() override;

    std::shared_ptr<rt::MovieClip> _slot;
    std::shared_ptr<Playlist> _playlist;
    bool _imageLoaded {false};
    bool _isTryForFreeAvailable {false};
};

} // namespace brimble
