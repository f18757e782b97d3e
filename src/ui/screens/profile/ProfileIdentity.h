#pragma once

#include "ui/generic/Part.h"
#include "ui/screens/profile/ProfileScreenArt.h"
#include "ui/screens/profile/ProfileSubject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rt {
class BitmapData;
class DisplayObject;
class Event;
class MovieClip;
class TextField;
} // namespace rt

namespace brim {
class BrimUser;
}

namespace brimble {

// The top of a profile page: who the player is (picture, name, online state, description and
// place) and what can be done with them now (share the own page, challenge, play the turn, chat
// and stats, the other app's profile). It fills the view's own pieces and adds the plates it needs
// to the view; the tap on each goes where the player asked.
class ProfileIdentity : public Part {
public:
    // `view` is the page's view, which holds the part.
    static std::shared_ptr<ProfileIdentity> create(const std::shared_ptr<rt::MovieClip>& view);

    // Whose page it is, before each drawing.
    void setSubject(const ProfileSubject& subject) { _subject = subject; }
    // The platform id the full-size picture is asked by.
    void setBrimId(std::string brimId) { _brimId = std::move(brimId); }

    void setupUserBasicInfo();
    // The actions under the identity, laid out from the description down; with `layoutOnly`, the
    // blocks already filled are placed again alone. Where the summary begins, below them.
    double setupUserReachibility(bool layoutOnly = false);
    void setupBrimData();

    // The translated "time since" text for a time in seconds since the epoch.
    static std::string getDisplayedTimeFromTimestamp(double timestamp);

    const std::shared_ptr<rt::Sprite>& turnToPlay() const { return _turnToPlay; }
    const std::shared_ptr<rt::TextField>& acceptanceTextfield() const { return _acceptanceTextfield; }

private:
    explicit ProfileIdentity(const std::shared_ptr<rt::MovieClip>& view);
    void onArrive() override;
    void onLeave() override;

    void onPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    void setupGameOver();
    void setupNotAvailable();
    void setupTurnToPlay();
    void setupUserReachibilityForChallenge();
    void setupUserReachibilityForChat();
    void enrolPowerUpCount();

    void onNatterlyButtonClick();
    void challenge(rt::Event& event);
    void showChat(rt::Event& event);
    void showStats(rt::Event& event);
    void shareInfo(rt::Event& event);
    void onBigPictureClicked(rt::Event& event);
    void startUserTurn();
    void onMouseDown(rt::Event& event);

    // The id the actions go to: the profile id's game id, else the details' id.
    std::optional<std::string> targetId() const;

    // Weak: the view holds the part.
    std::weak_ptr<rt::MovieClip> _view;
    ProfileSubject _subject;
    profilepage::ItemPress _press;
    profilepage::StayTaps _taps;
    std::shared_ptr<rt::TextField> _acceptanceTextfield;
    std::shared_ptr<rt::Sprite> _turnToPlay;
    std::shared_ptr<brim::BrimUser> _brimData;
    std::string _brimId;
    std::string _fbId;
    // Enrolled with the header's power-up count for the stay, while the challenge shows.
    std::shared_ptr<std::function<void(unsigned int)>> _powerUpCount;
    bool _challengeShown {false};
    bool _chatStatsWired {false};
    bool _challengeWired {false};
};

} // namespace brimble
