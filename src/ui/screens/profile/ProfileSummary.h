#pragma once

#include "ui/generic/Part.h"
#include "ui/screens/profile/ProfileScreenArt.h"
#include "ui/screens/profile/ProfileSubject.h"

#include <memory>
#include <string>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

// The summary of a player's activity on their profile page: the music compatibility, the current
// opponents' photos, the liked songs' covers (or the button that asks for likes), the playlists,
// the achievements and the high scores, all week or all time. It fills the items of the view's
// activity; a tap on one opens its page.
class ProfileSummary : public Part {
public:
    static constexpr int MAX_CURRENT_OPPONENTS_DISPLAYED = 7;
    static constexpr int MAX_LIKED_SONGS_DISPLAYED = 5;
    static constexpr const char* HIGH_SCORE_ALL_TIME = "hgat";
    static constexpr const char* HIGH_SCORE_WEEKLY = "hgw";

    // `view` is the page's view, which holds the part.
    static std::shared_ptr<ProfileSummary> create(const std::shared_ptr<rt::MovieClip>& view);

    // Whose page it is, before each drawing.
    void setSubject(const ProfileSubject& subject) { _subject = subject; }

    // Fills every item from the details; each push of them draws its own pictures anew.
    void fill();

    const std::shared_ptr<rt::MovieClip>& noLikesButton() const { return _noLikesButton; }
    const std::string& highScoreMode() const { return _highScoreMode; }

private:
    explicit ProfileSummary(const std::shared_ptr<rt::MovieClip>& view);
    void onArrive() override;

    void setupUserMusicCompatibility();
    void setupUserCurrentOpponents();
    void setupUserLikedSongs();
    void setupUserPlaylistsOwned();
    void setupUserAchievements();
    void setupUserHighScore();
    void renderHighScore();

    void showMusicCompatibility(rt::Event& event);
    void showCurrentOpponents(rt::Event& event);
    void showLikes(rt::Event& event);
    void showPlaylists(rt::Event& event);
    void showAchievements(rt::Event& event);
    void askForLikesPopup(rt::Event& event);
    void switchHighScore(rt::Event& event);
    void onMouseDown(rt::Event& event);

    // Weak: the view holds the part.
    std::weak_ptr<rt::MovieClip> _view;
    ProfileSubject _subject;
    profilepage::ItemPress _press;
    profilepage::StayTaps _taps;
    std::string _highScoreMode {HIGH_SCORE_ALL_TIME};
    std::shared_ptr<rt::MovieClip> _noLikesButton;
};

} // namespace brimble
