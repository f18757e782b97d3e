#pragma once

#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"
#include "ui/screens/UnstackableScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {
class MovieClip;
class TextField;
class Timer;
} // namespace rt

namespace brimble {

class ProfileDetails;
class ProfileIdentity;
class ProfileSummary;
class ProfileId;
class PvPStatus;
class ScrollController;
struct ScreenRegistry;

// The page of one player, the signed-in player's own or another's: identity, what can be done with
// the player now (share, challenge, play, chat, stats), and the summary of their activity whose
// items open the sub-pages. The screen builds the header and the scrolled view, puts the identity
// and the summary in the view, tells them whose page it is as the details come and lays the
// summary out under the identity's actions; the loading wheel and the message banners are its own.
// The history keeps it as a small record and rebuilds it on return.
class ProfileScreen : public Screen, public UnstackableScreen {
public:
    static constexpr double TOOLTIP_MESSAGE_DELAY = 1000;
    static constexpr double TOOLTIP_MESSAGE_POSITION_Y = 500;

    static std::shared_ptr<ProfileScreen> create(const std::shared_ptr<PvPStatus>& pvpStatus = nullptr);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void setProfileId(const std::shared_ptr<ProfileId>& profileId);
    void update(const std::shared_ptr<ProfileDetails>& profileDetails);
    rt::Value getData() override;
    const rt::ClassInfo& getClass() override;
    void renderWithData(const rt::Value& data) override;
    void showSendMessageSuccess();
    void showSendMessageError();

    // The translated "time since" text for a time in seconds since the epoch.
    static std::string getDisplayedTimeFromTimestamp(double timestamp);

    const std::shared_ptr<rt::MovieClip>& profileView() const { return _profile; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& editButton() const { return _editButton; }
    std::shared_ptr<rt::Sprite> turnToPlay() const;
    std::shared_ptr<rt::TextField> acceptanceTextfield() const;
    const std::shared_ptr<rt::Sprite>& messageTooltip() const { return _infoMessageDelivery; }
    std::shared_ptr<rt::MovieClip> noLikesButton() const;
    const std::shared_ptr<rt::DisplayObject>& loadingWheel() const { return _loadingWheelContainer; }
    const std::shared_ptr<ProfileDetails>& profileDetails() const { return _profileDetails; }
    std::string highScoreMode() const;
    bool isOwnProfile() const { return _isOwnProfile; }

private:
    explicit ProfileScreen(const std::shared_ptr<PvPStatus>& pvpStatus);

    void onArrive() override;
    void onFetchProfileDetails(const std::shared_ptr<ProfileDetails>& details);
    void onFetchProfileDetailsFailed(const rt::Value& error);
    void updateFromOwnProfile();
    void updateFromPvpStatus();
    void showLoadingWheel();
    void removeLoadingWheel();
    void onLeave() override;
    void setupScrollController();
    void removeMessage();
    void showMessage(bool success);

    void back();
    void editProfileScreen();
    // Tells the parts whose page it is, before each drawing.
    void tellParts();
    void layOutActivity(double y);

    bool _isOwnProfile {false};
    bool _isAlreadyDrawn {false};
    std::shared_ptr<PvPStatus> _pvpStatus;
    std::shared_ptr<ProfileId> _profileId;
    std::shared_ptr<rt::Timer> _timer;
    rt::ListenerId _timerListener {0};
    std::shared_ptr<rt::Sprite> _infoMessageDelivery;
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<rt::MovieClip> _profile;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
    std::shared_ptr<rt::MovieClip> _editButton;
    std::optional<std::string> _opponentId;
    std::shared_ptr<rt::DisplayObject> _loadingWheelContainer;
    std::shared_ptr<ProfileIdentity> _identity;
    std::shared_ptr<ProfileSummary> _summary;
};

} // namespace brimble
