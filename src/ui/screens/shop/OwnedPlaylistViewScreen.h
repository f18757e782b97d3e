#pragma once

#include "ui/screens/shop/BasePlaylistListScreen.h"

namespace brimble {

class ProfileDetails;
struct ScreenRegistry;

// The playlists of a player's profile with that player's mastery or sent counts; in pick mode a
// tap picks the playlist for a challenge. While the catalogue is not loaded it refreshes it once
// per display, then lists what the catalogue holds, whether the refresh succeeded or not.
class OwnedPlaylistViewScreen : public BasePlaylistListScreen {
public:
    static constexpr int MASTERED = 0;
    static constexpr int SENT = 1;

    static std::shared_ptr<OwnedPlaylistViewScreen> create(
        const std::shared_ptr<ProfileDetails>& details, bool pickAPlaylistMode = false);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    int sort() const { return _sort; }
    const std::shared_ptr<rt::MovieClip>& powerups() const { return _powerups; }

    static bool byMastered(const ProfileDetails& details, const Playlist& a, const Playlist& b);
    static bool byActive(const ProfileDetails& details, const Playlist& a, const Playlist& b);
    static bool bySent(const ProfileDetails& details, const Playlist& a, const Playlist& b);

protected:
    void onArrive() override;
    void createScreen() override;
    void createList() override;
    std::array<std::string_view, 3> tabLabels() const override
    {
        return {"MASTERED_TAB", "PLAYLIST_ACTIVATED", "SENT_TAB"};
    }

private:
    OwnedPlaylistViewScreen() = default;
    void onGetDetails();
    void sortBy(std::string_view tab, bool (*order)(const ProfileDetails&, const Playlist&, const Playlist&), int sort);

    int _sort {MASTERED};
    std::shared_ptr<ProfileDetails> _details;
    std::shared_ptr<rt::MovieClip> _powerups;
    // A catalogue refresh was tried during this display.
    bool _refreshTried {false};
};

} // namespace brimble
