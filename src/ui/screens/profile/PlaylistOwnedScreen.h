#pragma once

#include "ui/screens/profile/ProfileSubPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
} // namespace rt

namespace brimble {

class Genre;

// The playlists the signed-in player owns, one row each with its mastery stars, how often it was
// sent and whether it is active, ordered by the tab chosen: the active ones first, the most
// mastered first, or the most sent first.
class PlaylistOwnedScreen : public ProfileTabbedPage {
public:
    static constexpr const char* ACTIVE_STATE = "acSt";
    static constexpr const char* MASTERED_STATE = "maSt";
    static constexpr const char* SENT_STATE = "seSt";
    static constexpr double ITEM_HEIGHT = 100;
    static constexpr double ITEM_WIDTH = 606;
    static constexpr double HEADER_HEIGHT = 92;
    static constexpr const char* QUALIFIED_NAME = "ui.screens.profile::PlaylistOwnedScreen";

    static std::shared_ptr<PlaylistOwnedScreen> create();
    const rt::ClassInfo& classInfo() const override;

    // Reads the player's playlists again (after the catalogue changed) and redraws the rows.
    void refreshPlaylists();

    // The playlists in the order of the rows.
    const std::vector<std::shared_ptr<Genre>>& sortedPlaylists() const { return _sorted; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& rows() const { return _rows; }

private:
    PlaylistOwnedScreen();
    void build() override;
    void render() override;
    void fillRow(const std::shared_ptr<rt::MovieClip>& row, const Genre& genre);

    std::vector<std::shared_ptr<Genre>> _playlists;
    std::vector<std::shared_ptr<Genre>> _sorted;
    std::vector<std::shared_ptr<rt::MovieClip>> _rows;
};

} // namespace brimble
