#pragma once

#include "async/IDestroyable.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FacebookFriend.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"
#include "ui/screens/home/GameRows.h"
#include "ui/screens/home/SuggestedFriends.h"
#include "ui/screens/home/TurnSections.h"
#include "ui/screens/home/VipNotice.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class PvPStatus;
class PvpListElement;
class PvpListScreenCarousel;
class PullToRefreshPanel;
class ScrollController;
struct ScreenRegistry;

// The home screen: the player's games as a list of pooled rows under a fixed header, the banner
// carousel, the pull-to-refresh panel, the start, shop, settings and live buttons, the VIP warning
// and, under two A/B tests, the games split by turn sections around the suggested social-network
// friends. Store notifications only set flags; the next frame does the work once.
class PvpListScreen : public Screen, public IDestroyable {
public:
    static constexpr double DEFAULT_SCROLLING_POSITION = 500;
    static constexpr double DEFAULT_HEIGHT_FOR_HEADER = 90;
    static constexpr double ADS_BANNER_HEIGHT = 96;
    static constexpr double ADS_BANNER_HEIGHT_IPAD = 90;
    static constexpr double MARGIN_BOTTOM = 20;
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::PvpListScreen";

    static std::shared_ptr<PvpListScreen> create();
    // Fills the screen manager's slot: the factory and the forwarded calls.
    static void registerScreen(ScreenRegistry& registry);
    ~PvpListScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // What the screen manager forwards.
    void refreshPvpList(const std::vector<FacebookFriend>& friendsArray, const DisplayedFriends& displayedFriends = {});
    void refreshFriendsList(const std::vector<FacebookFriend>& friendsArray);
    void refreshDisplayedFriends(const DisplayedFriends& displayedFriends);
    void refreshPvpListAfterNudge(const std::vector<std::string>& opponentIds);
    void coverPvpList();
    void refreshCrossPromoCount(int) { }
    void pausePvpCarousel();
    void resumePvpCarousel();
    // Lets go of what outlives a stay: the buttons' listeners, the carousel, the pooled rows.
    void clearEventListeners();
    // The screen manager lets go of the screen.
    void destroy() override { clearEventListeners(); }

    void updateLayout();
    void updateVisibleCells();
    void updateScrollingContentRect(bool animated = false);
    double scale() const;

    // The pull-to-refresh panel, made on first use.
    const std::shared_ptr<PullToRefreshPanel>& pullToRefresh();

    // The layout of the A/B tests: the turn sections and the suggested friends between or after them.
    void updateLayoutNewSuggestedFriends();

    // What tests and the bench look at.
    const std::vector<std::shared_ptr<PvpListElement>>& pvpCells() const { return _games.listed(); }
    std::size_t listDefinitionCount() const { return _turns.placeCount(); }
    int realisedRowCount() const { return _turns.shownRowCount(); }
    std::size_t elementPoolSize() const { return _games.pool().size(); }
    const std::shared_ptr<PvpListScreenCarousel>& carousel() const { return _carousel; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }
    const std::shared_ptr<rt::Sprite>& pvpListElementContainer() const { return _pvpListElementContainer; }
    const std::shared_ptr<rt::MovieClip>& pvpContent() const { return _pvpContent; }
    const std::shared_ptr<rt::MovieClip>& startButton() const { return _startButton; }
    const std::shared_ptr<rt::MovieClip>& storeButton() const { return _storeButton; }
    const std::shared_ptr<rt::MovieClip>& settingsButton() const { return _settingsBtn; }
    SuggestedFriends& suggestedFriends() { return _suggestedFriends; }
    const std::shared_ptr<rt::MovieClip>& vipExpirationWarning() { return _vip.clip(); }
    int layoutCount() const { return _layoutCount; }
    double savedScrollPosition() const { return _savedScrollPosition; }
    void onScrollChange();
    void onMouseUp();
    void onEnterFrame();

private:
    PvpListScreen();
    void init();
    void initViews();
    void drawScreen();
    void onArrive() override;
    void onLeave() override;
    // One click handler on `target`, whatever the number of drawings.
    void onClick(const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::Event&)> handler);
    void onStageResized();
    void onDataUpdated();
    void setupOnlineStatus();
    void layoutHeader();
    void onLiveEnabledChanged();
    void addLeaderboardButton();
    void removeLeaderboardButton();
    void leaderboardClicked();
    void onClickOnTopBanner(rt::Event& event);
    void onClickCreateGame();
    void showShopScreen();
    void showSettingsScreen();
    void detachList();
    const std::vector<std::shared_ptr<PvPStatus>>* pvpStatusArray() const;
    std::shared_ptr<PvpListScreen> self();

    DisplayedFriends _displayedFriends;
    bool _needsUpdateLayout {false};
    bool _alreadyDrawn {false};
    double _savedScrollPosition {DEFAULT_SCROLLING_POSITION};
    int _layoutCount {0};

    std::shared_ptr<ScrollController> _scrollController;
    std::shared_ptr<rt::Sprite> _topBanner;
    std::shared_ptr<rt::MovieClip> _settingsBtn;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<rt::MovieClip> _pvpContent;
    std::shared_ptr<PvpListScreenCarousel> _carousel;
    std::shared_ptr<rt::Sprite> _pvpListElementContainer;
    std::shared_ptr<rt::MovieClip> _createGameBtn;
    std::shared_ptr<rt::MovieClip> _storeButton;
    std::shared_ptr<rt::MovieClip> _startButton;
    std::shared_ptr<rt::DisplayObject> _lbButton;
    std::shared_ptr<PullToRefreshPanel> _pullToRefresh;

    GameRows _games;
    TurnSections _turns;
    bool _loggingOutListened {false};
    // The buttons' listeners: the buttons stay from one stay on the stage to the next.
    Subscriptions _controls;
    VipNotice _vip;
    // Last: the answers it waits for die with it before the rest of the screen.
    SuggestedFriends _suggestedFriends;
};

} // namespace brimble
