#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Part.h"
#include "ui/shop/PlaylistRowDefinition.h"

#include <limits>
#include <memory>
#include <vector>

namespace brimble {

class Playlist;
class ProfileDetails;

// A long list of playlists as a grid of three per row. Only the rows overlapping the stage hold
// cells, taken from and given back to the cells' shared pool as rows come into and leave view;
// the cells may show a profile's mastery or sent counts.
class VerticalPlaylistList : public Part {
public:
    static constexpr int MASTERED = 0;
    static constexpr int SENT = 1;
    static constexpr double ROW_PITCH = 298;
    static constexpr double FIRST_X = 24;
    static constexpr double X_STEP = 205;

    using PlaylistList = std::vector<std::shared_ptr<Playlist>>;

    static std::shared_ptr<VerticalPlaylistList> create(
        std::shared_ptr<const PlaylistList> list, bool pickAPlaylistMode = false);

    void updateList(std::shared_ptr<const PlaylistList> list);
    double getContentHeight() const { return _contentHeight; }
    void goToMasteredView(const std::shared_ptr<ProfileDetails>& details);
    void goToSentView(const std::shared_ptr<ProfileDetails>& details);

    const std::vector<PlaylistRowDefinition>& rows() const { return _rows; }
    const std::shared_ptr<rt::Sprite>& bgContainer() const { return _bgContainer; }
    // The per-frame step, also run by the benchmark.
    void onUpdate();

private:
    VerticalPlaylistList(std::shared_ptr<const PlaylistList> list, bool pick)
        : _playlists(std::move(list))
        , _pickPlaylist(pick)
    {
    }
    void init();
    void cleanUpRows();
    void applyView(const std::shared_ptr<PlaylistListItem>& item) const;
    // The grid is laid out on the first arrival; each leave gives its cells back to the pool.
    void onFirstArrival() override;
    void onLeave() override;

    int _viewType {MASTERED};
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<const PlaylistList> _playlists;
    std::shared_ptr<rt::Sprite> _bgContainer {rt::Sprite::create()};
    std::vector<PlaylistRowDefinition> _rows;
    double _contentHeight {std::numeric_limits<double>::quiet_NaN()};
    bool _pickPlaylist {false};
};

} // namespace brimble
