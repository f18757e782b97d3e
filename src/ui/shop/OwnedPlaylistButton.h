#pragma once

#include "ui/generic/Part.h"

#include <memory>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

// The shop home's way into the player's owned playlists, with how many of the catalogue they own
// as text and as a bar of 100 frames.
class OwnedPlaylistButton : public Part {
public:
    static std::shared_ptr<OwnedPlaylistButton> create();

    void updateData();
    void alignWithBar(const std::shared_ptr<rt::TextField>& textfield);
    static bool isActive();

    const std::shared_ptr<rt::MovieClip>& button() const { return _button; }

private:
    OwnedPlaylistButton() = default;
    // Each showing counts the owned playlists as they are then.
    void onArrive() override;

    std::shared_ptr<rt::MovieClip> _button;
};

} // namespace brimble
