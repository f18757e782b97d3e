#pragma once

#include "async/IDestroyable.h"
#include "logic/vo/FacebookFriend.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"
#include "ui/screens/home/HomeRowPool.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
class Shape;
class TextField;
} // namespace rt

namespace brimble {

class PvPStatus;
class PvpListElement;
class PvpListScreenCarousel;
class ScrollController;
struct ScreenRegistry;

// The home screen: the player's games as a list of pooled rows under a fixed header, the banner
// carousel, pull-to-refresh, the start, shop, settings and live buttons, the VIP warning and,
// under two A/B tests, the games split by turn around suggested social-network friends. Store
// notifications only set flags; the next frame does the work once.
class PvpListScreen : public Screen, public IDestroyable {
public:
    static constexpr double DEFAULT_SCROLLING_POSITION = 500;
    static constexpr double DEFAULT_HEIGHT_FOR_HEADER = 90;
    static constexpr double DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH = 90;
    static constexpr double DEFAULT_TRIGGER_HEIGHT_FOR_PULL_TO_REFRESH = 90;
    static constexpr double ADS_BANNER_HEIGHT = 96;
    static constexpr double ADS_BANNER_HEIGHT_IPAD = 90;
    static constexpr double MARGIN_BOTTOM = 20;
    static constexpr std::string_view PULL_TO_REFRESH_STATE = "PullToRefresh";
    static constexpr std::string_view RELEASE_TO_REFRESH_STATE = "ReleaseToRefresh";
    static constexpr std::string_view UPDATING_GAMES_STATE = "UpdatingGames";
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::PvpListScreen";

    static std::shared_ptr<PvpListScreen> create();
    // Fills the screen manager's slot: the factory and the forwarded calls.
    static void registerScreen(ScreenRegistry& registry);
    ~PvpListScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // What the screen manager forwards.
    void refreshPvpList(const rt::Value& friendsArray, const rt::Value& displayedFriends = rt::Value::null());
    void refreshFriendsList(const rt::Value& friendsArray);
    void refreshDisplayedFriends(const rt::Value& displayedFriends);
    void refreshPvpListAfterNudge(const rt::Value& opponentIds);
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

    // The pull-to-refresh panel and its state.
    const std::shared_ptr<rt::Sprite>& pullToRefresh();
    const std::string& updateState() const { return _updateState; }
    // Set when a refresh has come back failed or with data: the panel goes back to idle on the next frame.
    bool pullPanelResetPending() const { return _needsPullToRefreshReset; }
    void setUpdateState(std::string_view value);

    // The challenge list's rows.
    std::shared_ptr<PvpListElement> popListElement();
    void pushListElement(const std::shared_ptr<PvpListElement>& element);
    std::shared_ptr<PvpListElement> createNewPvpElement(
        const std::shared_ptr<PvPStatus>& pvpStatus, bool isLast = false);
    std::shared_ptr<rt::Sprite> createPvPList();
    std::shared_ptr<rt::Sprite> createPvPListByTurn(bool yours);
    std::shared_ptr<rt::Sprite> createPvPListYourTurn() { return createPvPListByTurn(true); }
    std::shared_ptr<rt::Sprite> createPvPListTheirTurn() { return createPvPListByTurn(false); }

    // Suggested friends.
    void updateLayoutNewSuggestedFriends();
    std::shared_ptr<rt::DisplayObject> createSuggestedFriendsArea();
    void downloadMutualFriends();
    void onDownloadMutualFriends(const rt::Value& response);
    void updateSuggestedFriendsArea(const rt::Value& friendsArray);
    bool isPlayerInPvpArray(const FacebookFriend& friendData) const;
    // The friends to suggest, in order: players and others of the sorted friends taken in turn.
    std::vector<FacebookFriend> suggestFriends() const;
    // The friends the mutual-friend answer sorted, for the player signed in now (null before).
    static const std::vector<FacebookFriend>* sortedFriends();
    static bool hasDownloadedMutualFriends();
    static void resetForTesting();

    // What tests and the bench look at.
    const std::vector<std::shared_ptr<PvpListElement>>& pvpCells() const { return _pvpCells; }
    std::size_t listDefinitionCount() const;
    int realisedRowCount() const;
    std::size_t elementPoolSize() const { return _rows.size(); }
    const std::shared_ptr<PvpListScreenCarousel>& carousel() const { return _carousel; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }
    const std::shared_ptr<rt::Sprite>& pvpListElementContainer() const { return _pvpListElementContainer; }
    const std::shared_ptr<rt::MovieClip>& pvpContent() const { return _pvpContent; }
    const std::shared_ptr<rt::MovieClip>& startButton() const { return _startButton; }
    const std::shared_ptr<rt::MovieClip>& storeButton() const { return _storeButton; }
    const std::shared_ptr<rt::MovieClip>& settingsButton() const { return _settingsBtn; }
    const std::shared_ptr<rt::DisplayObject>& suggestedFriends() const { return _suggestedFriends; }
    const std::shared_ptr<rt::DisplayObjectContainer>& suggestedFriendScrollArea() const
    {
        return _suggestedFriendScrollArea;
    }
    const std::shared_ptr<rt::MovieClip>& vipExpirationWarning();
    bool hasVipWarning() const { return _vipExpirationWarning != nullptr; }
    int layoutCount() const { return _layoutCount; }
    double savedScrollPosition() const { return _savedScrollPosition; }
    void onScrollChange();
    void onMouseUp();
    void onEnterFrame();

private:
    // One row of a turn section: placed by its definition, realised only while near the viewport.
    struct ListElementDefinition {
        std::shared_ptr<PvPStatus> pvpStatus;
        double top {std::numeric_limits<double>::quiet_NaN()};
        double bottom {0};
        std::shared_ptr<PvpListElement> elementSprite;
        std::shared_ptr<rt::Sprite> container;
        bool isLast {false};
    };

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
    void setupVipWarning();
    void setupOnlineStatus();
    void placePullToRefreshText();
    void layoutHeader();
    void onLiveEnabledChanged();
    void addLeaderboardButton();
    void removeLeaderboardButton();
    void leaderboardClicked();
    void onClickOnTopBanner(rt::Event& event);
    void onClickCreateGame();
    void showShopScreen();
    void showSettingsScreen();
    void onOwnProfileClicked();
    void onActionClicked(rt::Event& event);
    void onChatClicked(rt::Event& event);
    void onDelete(rt::Event& event);
    void onNewChallengeAdded(rt::Event& event);
    std::shared_ptr<rt::DisplayObject> createSuggestedFriendPanel(const FacebookFriend& friendData);
    void onClickSuggestedFriend(const FacebookFriend& friendData);
    void onFacebookConnect();
    void returnRealisedRows();
    // Shows one game in a row fresh from the pool or cleared of the game it showed.
    void showGame(const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<PvPStatus>& pvpStatus, bool isLast,
        std::shared_ptr<rt::MovieClip> picture = nullptr);
    void fillPvPList(rt::Sprite& list);
    void detachList();
    // The plain list's rows go back to the pool.
    void returnCells();
    void listenRow(
        const std::shared_ptr<PvpListElement>& row, std::string_view type, void (PvpListScreen::*handler)(rt::Event&));
    const std::vector<std::shared_ptr<PvPStatus>>* pvpStatusArray() const;
    std::shared_ptr<PvpListScreen> self();

    rt::Value _friendsArray {rt::Value::null()};
    rt::Value _displayedFriends {rt::Value::null()};
    bool _needsUpdateLayout {false};
    bool _needsPullToRefreshReset {false};
    bool isChatEnabled {false};
    bool _alreadyDrawn {false};
    bool recreateSuggestedFriends {true};
    double _savedScrollPosition {DEFAULT_SCROLLING_POSITION};
    int _pvpCellHeight {0};
    int _layoutCount {0};
    double suggestedFriendsHeight {0};
    std::string _updateState;

    std::shared_ptr<ScrollController> _scrollController;
    std::shared_ptr<ScrollController> friendScroll;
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
    std::shared_ptr<rt::MovieClip> _vipExpirationWarning;
    std::shared_ptr<rt::DisplayObject> _vipPicture;
    std::shared_ptr<rt::Sprite> _pullToRefresh;
    std::shared_ptr<rt::TextField> _pullToRefreshText;
    std::shared_ptr<rt::DisplayObject> _pullToRefreshIcon;
    std::shared_ptr<rt::DisplayObject> _suggestedFriends;
    std::shared_ptr<rt::DisplayObjectContainer> _suggestedFriendContainer;
    std::shared_ptr<rt::DisplayObjectContainer> _suggestedFriendScrollArea;

    HomeRowPool _rows;
    std::vector<std::shared_ptr<PvpListElement>> _pvpCells;
    std::vector<std::unique_ptr<ListElementDefinition>> listDefinitions;
    std::weak_ptr<PvpListElement> _swipedElement;
    bool _loggingOutListened {false};
    bool _vipRegistered {false};
    // The buttons' listeners: the buttons stay from one stay on the stage to the next.
    Subscriptions _controls;
};

} // namespace brimble
