#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class OpponentDetails;
class PvPStatus;
class ScrollController;
struct ScreenRegistry;

// The challenges other players have sent, one full-screen panel per challenger, paged sideways
// with a row of dots. Browsing mode: each accept button starts a game against that challenger.
// Start mode (one challenge about to be played): a tap anywhere sends "acceptChallenge".
class NewChallengeDetailsScreen : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::NewChallengeDetailsScreen";
    static constexpr std::string_view ACCEPT_CHALLENGE = "acceptChallenge";
    static constexpr double DOTS_HORIZONTAL_PADDING = 30;

    // The challengers and their challenges, by opponent id, as the screen manager hands them.
    static std::shared_ptr<NewChallengeDetailsScreen> create(
        const rt::Value& oppDetails, const rt::Value& pvps, bool startWhenClosing);
    static void registerScreen(ScreenRegistry& registry);
    ~NewChallengeDetailsScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void onPageChange();
    void onAcceptChallenge(const std::string& oppId);
    void showProfile(const std::string& oppId);
    void onClose();
    void acceptDisplayedChallenge();

    const std::vector<std::shared_ptr<rt::MovieClip>>& panels() const { return _panels; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& dots() const { return _dots; }
    const std::shared_ptr<rt::DisplayObject>& closeButton() const { return _closeButton; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

protected:
    void onArrive() override;
    void onLeave() override;

private:
    NewChallengeDetailsScreen(const rt::Value& oppDetails, const rt::Value& pvps, bool startWhenClosing);
    void fillPanel(const std::shared_ptr<rt::MovieClip>& panel, const std::shared_ptr<OpponentDetails>& od,
        const std::shared_ptr<PvPStatus>& pvp);

    bool _startWhenClosing;
    std::vector<std::shared_ptr<OpponentDetails>> _oppDetails;
    std::vector<std::shared_ptr<PvPStatus>> _pvps;
    std::shared_ptr<ScrollController> _scrollController;
    std::vector<std::shared_ptr<rt::MovieClip>> _dots;
    std::vector<std::shared_ptr<rt::MovieClip>> _panels;
    std::shared_ptr<rt::DisplayObject> _closeButton;
    std::shared_ptr<rt::Sprite> _content;
};

} // namespace brimble
