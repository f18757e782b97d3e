#pragma once

#include "runtime/display/Sprite.h"

#include <memory>

namespace rt {
class MovieClip;
}

namespace brimble {

// The shop home's way into the catalogue browse screen, showing how many playlists it holds.
class BrowsePlaylistButton : public rt::Sprite {
public:
    static std::shared_ptr<BrowsePlaylistButton> create();

    void updateData();
    // While the catalogue is not loaded the button does nothing.
    static bool isActive();

    const std::shared_ptr<rt::MovieClip>& button() const { return _button; }

private:
    BrowsePlaylistButton() = default;

    std::shared_ptr<rt::MovieClip> _button;
};

} // namespace brimble
