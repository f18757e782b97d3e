#pragma once

#include "ui/generic/Screen.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
class Shape;
class Timer;
class Value;
} // namespace rt

namespace brimble {

class OpponentDetails;
class ScrollController;
class ShuffleMatchLoading;
struct ScreenRegistry;

// The player's best matches, players the game server picked as good opponents, one panel per
// page in a sideways paged strip, under the countdown to the list's renewal and above a row of
// page dots. A panel challenges its player or, for a power-up (free for VIP players), replaces
// them with another one: the shuffle, which covers the pager with cycling texts until the new
// list has arrived and two texts have shown.
class BestMatchesScreen : public Screen {
public:
    using DetailsList = std::vector<std::shared_ptr<OpponentDetails>>;

    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::BestMatchesScreen";
    static constexpr double TIMER_VERTICAL_PADDING = 30;
    static constexpr double DOTS_HORIZONTAL_PADDING = 30;
    static constexpr double HARDCODED_PANEL_WIDTH = 605;
    static constexpr double TEXT_DISPLAY_DURATION = 2000;
    static constexpr std::array<std::string_view, 3> KEY_TEXTS {
        "CHECKING_MASTERY_LABEL", "CHECKING_OPPONENT_LABEL", "EXPANDING_SEARCH_LABEL"};

    // The best matches as the controller hands them; none for a list not known yet, which shows the
    // loading wheel.
    static std::shared_ptr<BestMatchesScreen> create(
        const std::optional<DetailsList>& bestMatchesDetails, int selectedIndex);
    static void registerScreen(ScreenRegistry& registry);
    ~BestMatchesScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // Matches without a player's id are left out.
    void updateBestMatchesList(const std::optional<DetailsList>& bestMatchesDetails);

    // Handlers; a panel's handlers take its page index.
    void onPageChange();
    void onDefaultFrame(std::size_t page);
    void onChallengedFrame(std::size_t page);
    void onShuffleFrame(std::size_t page);
    void onChallenge(std::size_t page);
    void onRefresh(std::size_t page);
    void onCloseShuffle(std::size_t page);
    void onShuffle(std::size_t page);
    void onProfilePictureClicked(std::size_t page);
    void onInfoClick();
    void onMusicCompatibilityClicked(std::size_t page);
    void onBackButtonClick();
    void onVipStatusChange();
    void onSlidingAnimationDone();

    void showShuffleLoading();
    void removeShuffleLoading();
    void removeTimer();
    void onTick();
    bool isShuffleAnimationDone() const;

    // What tests look at.
    int currentPage() const { return _currentPage; }
    int refreshedPanel() const { return _refreshedPanel; }
    int currentKeyCount() const { return _currentKeyCount; }
    bool shouldRemoveShuffleScreen() const { return _shouldRemoveShuffleScreen; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& panels() const { return _panels; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& dots() const { return _dots; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& bestMatchListTimer() const { return _bestMatchListTimer; }
    const std::shared_ptr<rt::MovieClip>& noBestMatch() const { return _noBestMatch; }
    const std::shared_ptr<rt::MovieClip>& loadingWheel() const { return _loadingWheel; }
    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    const std::shared_ptr<ShuffleMatchLoading>& shuffleMatchLoadingOverlay() const
    {
        return _shuffleMatchLoadingOverlay;
    }
    const std::shared_ptr<rt::Timer>& timer() const { return _timer; }

protected:
    void onArrive() override;
    void onLeave() override;

private:
    BestMatchesScreen(std::optional<DetailsList> bestMatchesDetails, int selectedIndex);
    std::shared_ptr<BestMatchesScreen> self();
    void drawBestMatchList();
    void buildPanel(std::size_t i, double pageWidth);
    void setUpShuffleButton(std::size_t page);
    void addsScrollbar();
    // One listener per target and event, as a handler registered again replaces itself.
    void listenOnce(
        const std::shared_ptr<rt::DisplayObject>& target, std::string_view event, std::function<void()> run);
    std::shared_ptr<OpponentDetails> opponentAt(std::size_t page) const;
    void forgetPowerUpCounts();
    void forgetPanelListeners();

    std::optional<DetailsList> _bestMatchesDetails;
    int _currentPage {0};
    int _refreshedPanel {-1};
    int _currentKeyCount {0};
    bool _shouldRemoveShuffleScreen {false};
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _bestMatchListTimer;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
    std::vector<std::shared_ptr<rt::MovieClip>> _dots;
    std::vector<std::shared_ptr<rt::MovieClip>> _panels;
    std::shared_ptr<rt::MovieClip> _noBestMatch;
    std::shared_ptr<rt::MovieClip> _loadingWheel;
    std::shared_ptr<rt::Shape> _loadingBackground;
    std::shared_ptr<rt::Timer> _timer;
    rt::ListenerId _timerListener {0};
    std::shared_ptr<ShuffleMatchLoading> _shuffleMatchLoadingOverlay;
    std::shared_ptr<std::function<void()>> _vipCallback;
    // The shuffle buttons' count displays kept in step with the player's power-ups.
    std::vector<std::shared_ptr<std::function<void(unsigned int)>>> _powerUpCounts;
    // What the panels and their children are listened for; a redraw drops them with the panels.
    struct PanelListener {
        std::weak_ptr<rt::DisplayObject> target;
        std::string event;
        rt::ListenerId id {0};
    };
    std::vector<PanelListener> _panelListeners;
};

} // namespace brimble
