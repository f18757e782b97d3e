#pragma once

#include "runtime/geom/Point.h"

#include <array>
#include <memory>

namespace brimble {

class Playlist;
class PlaylistListItem;

// One row of a vertical playlist list: its three playlists, the cells that show them while the
// row is in view, and its top-left and bottom-left corners in the list's coordinates.
struct PlaylistRowDefinition {
    std::array<std::shared_ptr<Playlist>, 3> playlists;
    std::array<std::shared_ptr<PlaylistListItem>, 3> visuals;
    rt::Point top;
    rt::Point bottom;
};

} // namespace brimble
