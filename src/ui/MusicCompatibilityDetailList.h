#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Part.h"
#include "ui/screens/profile/ProfilePageParts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

class Genre;
class ProfileDetails;
class Song;

// Two players side by side on three tabs: the playlists each has mastered, the playlists each has
// sent challenges on, and the songs both like. Every render reads the profile afresh and calls the
// owner back, so that the page can move what stands below the list.
class MusicCompatibilityDetailList : public Part {
public:
    static constexpr const char* MASTERED_STATE = "MasteredTab";
    static constexpr const char* SENT_STATE = "SentTab";
    static constexpr const char* LIKES_STATE = "LikesTab";

    static std::shared_ptr<MusicCompatibilityDetailList> create(
        const std::shared_ptr<ProfileDetails>& profileDetails, std::function<void()> renderCallback);

    // More of the profile's liked songs have arrived: the likes tab, while shown, draws them.
    void onLikedSongsUpdated();

    const std::string& currentState() const { return currentStateValue; }
    const std::shared_ptr<rt::MovieClip>& view() const { return _view; }
    const std::shared_ptr<rt::Sprite>& content() const { return _content; }
    // The rows of the shown tab, top to bottom.
    const std::vector<std::shared_ptr<rt::MovieClip>>& rows() const { return _rows; }

private:
    MusicCompatibilityDetailList() = default;
    // Built once, on the first arrival, in the mastered tab.
    void onFirstArrival() override;
    void setupFixedContent();
    void setupTabs();
    void goToTab(const char* state);
    void renderForState();
    void updateTabs();
    void renderMasteredItems();
    void setupMasteredItem(
        const std::shared_ptr<rt::MovieClip>& item, const Genre* opponentGenre, const Genre* userGenre);
    void renderSentItems();
    void setupSentItem(const std::shared_ptr<rt::MovieClip>& item, const Genre* opponentGenre, const Genre* userGenre);
    void renderLikesItems();
    void startPanel(int rows, double rowHeight);
    void addRow(const std::shared_ptr<rt::MovieClip>& row, double x, double y, double separatorAt);
    void onItemMouseDown(rt::Event& event);
    void onItemClicked(rt::Event& event);

    std::string currentStateValue;
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::function<void()> _callback;
    std::shared_ptr<rt::MovieClip> _view;
    std::shared_ptr<rt::Sprite> _content;
    bool _isFirstTimeShowingLike {true};
    ProfilePageParts::TapFilter _tapFilter;
    std::vector<std::shared_ptr<rt::MovieClip>> _rows;
    std::vector<std::shared_ptr<Song>> _rowSongs;
};

} // namespace brimble
