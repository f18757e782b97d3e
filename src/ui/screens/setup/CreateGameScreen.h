#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

class FacebookFriend;
class OpponentDetails;
class PvpListElement;
struct ScreenRegistry;

// The screen on which a player chooses whom to challenge next: a block of suggested opponents
// (best matches and social-network friends not yet in a game with the player) above one list
// button per way of finding an opponent. Every choice only opens the next screen or starts the
// challenge through the controllers; the screen keeps no game state.
class CreateGameScreen : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::CreateGameScreen";
    static constexpr std::string_view BEST_MATCH_MARKER = "bestMatch";

    // One way of finding an opponent: its icon, label and click handler.
    struct ButtonDescriptor {
        std::string iconClass;
        std::string text;
        void (CreateGameScreen::*listener)(rt::Event&);
    };

    static std::shared_ptr<CreateGameScreen> create(bool showBestMatches);
    static void registerScreen(ScreenRegistry& registry);
    const rt::ClassInfo& classInfo() const override;

    void onFacebookClick(rt::Event& event);
    void onNatterlyClick(rt::Event& event);
    void onEmailUsernameClick(rt::Event& event);
    void onBestMatchClick(rt::Event& event);
    void onIOSConnectClick(rt::Event& event);
    void onSeeMoreRandomChallenges(rt::Event& event);
    void onFbActionClicked(rt::Event& event);
    void onBackButtonClick();
    void onBestMatchesAdded(const std::shared_ptr<PvpListElement>& element);
    void onNewFbChallengeAdded(const std::shared_ptr<PvpListElement>& element);
    static void hideGameMarks(PvpListElement& row);
    static void placeStarOnPicture(PvpListElement& row);

    // What tests look at.
    const std::shared_ptr<rt::MovieClip>& screen() const { return _screen; }
    const std::shared_ptr<rt::MovieClip>& blueHeader() const { return _blueHeader; }
    const std::shared_ptr<rt::Sprite>& bestMatchesLayout() const { return _bestMatchesLayout; }
    const std::vector<std::shared_ptr<PvpListElement>>& rows() const { return _rows; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& listButtons() const { return _listButtons; }
    std::shared_ptr<OpponentDetails> detailsOf(const PvpListElement* row) const;

protected:
    // Each stay builds the page afresh from what the controllers hold now.
    void onArrive() override;

private:
    explicit CreateGameScreen(bool showBestMatches);

    void setupBackground();
    void grabBestMatchInfo();
    void updateLayoutWithBestMatches();
    std::shared_ptr<rt::Sprite> createBestMatchesList();
    std::shared_ptr<PvpListElement> createBestMatchDetailsElement(const std::shared_ptr<OpponentDetails>& oppDetail);
    void fillBestMatchElement(
        const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<OpponentDetails>& details);
    std::shared_ptr<PvpListElement> createSuggestedFbFriendElement(const std::shared_ptr<FacebookFriend>& fbFriend);
    std::vector<ButtonDescriptor> availableButtons(bool withBestMatch) const;
    void showButtons(const std::vector<ButtonDescriptor>& buttons, double y = 0);
    static void setIcon(const std::shared_ptr<rt::MovieClip>& button, const std::shared_ptr<rt::DisplayObject>& icon);
    std::shared_ptr<PvpListElement> rowOfTarget(rt::Event& event) const;

    bool _showBestMatches;
    double _scaleRatio {1};
    std::shared_ptr<rt::MovieClip> _screen;
    std::shared_ptr<rt::MovieClip> _blueHeader;
    std::shared_ptr<rt::Sprite> _bestMatchesLayout;
    rt::Value _suggestedFriendsArray {rt::Value::null()};
    std::vector<std::shared_ptr<OpponentDetails>> _availableBestMatchesDetails;
    bool _hasBestMatchesDetails {false};
    std::vector<std::shared_ptr<FacebookFriend>> _friendsArray;
    bool _hasFriendsArray {false};
    ButtonDescriptor _facebookButton;
    ButtonDescriptor _natterlyButton;
    ButtonDescriptor _emailUsernameButton;
    ButtonDescriptor _bestMatchButton;
    ButtonDescriptor _iOsConnectButton;
    std::vector<std::shared_ptr<PvpListElement>> _rows;
    std::vector<std::shared_ptr<rt::MovieClip>> _listButtons;
    std::map<const PvpListElement*, std::shared_ptr<OpponentDetails>> _rowDetails;
    std::map<const PvpListElement*, std::shared_ptr<FacebookFriend>> _rowFriends;
};

} // namespace brimble
