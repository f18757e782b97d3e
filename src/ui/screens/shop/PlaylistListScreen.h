#pragma once

#include "runtime/values/Value.h"
#include "ui/screens/shop/BasePlaylistListScreen.h"

#include <string>

namespace brimble {

struct ScreenRegistry;

// The see-all page of a shop home section: its playlists under the section's title.
class PlaylistListScreen : public BasePlaylistListScreen {
public:
    // A null playlist is left out.
    static std::shared_ptr<PlaylistListScreen> create(const PlaylistList& playlists, const std::string& name);
    // A section's playlist records as the page lists them, read through the catalogue; a record
    // without a playlist id names no playlist and is left out, with a warning.
    static PlaylistList playlistsOf(const rt::Value& records);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

protected:
    void createScreen() override;

private:
    PlaylistListScreen() = default;

    std::string _nameString;
    PlaylistList _records;
};

} // namespace brimble
