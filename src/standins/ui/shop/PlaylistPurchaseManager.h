#pragma once

// Stand-in of the flow that buys playlists with coins, kept to the operations the start-up calls.

namespace brimble {

class PlaylistPurchaseManager {
public:
    PlaylistPurchaseManager() = default;
};

} // namespace brimble
