#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the registry slots of the song and playlist pages: song details, report form, concert
// details, playlist info and its confirmation, and the two screenshot publishing pages.
class SongDetailsScreens {
public:
    SongDetailsScreens() = delete;
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
