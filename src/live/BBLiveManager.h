#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "core/seams/ILiveManager.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObject;
}

namespace brimble {

class ILiveEventScreen;
class ILiveEventScreenController;
class LevelRewardData;
class LiveEvent;
class LiveEventService;
class TicketService;
struct LiveEventRewardResult;

// The entry point of the live tournament mode: whether the player may use it, the opt-in
// disclaimer, the two live services, the pairing of every live screen with its controller, and
// the mode's popups.
class BBLiveManager : public ILiveManager, public std::enable_shared_from_this<BBLiveManager> {
public:
    static constexpr std::string_view ERROR_NOT_LIVE_USER = "NOT_LIVE_USER";
    static constexpr std::string_view ENABLED_FLAG = "isLiveUser";
    static constexpr std::string_view OPTED_IN_FLAG = "liveOptedIn";

    BBLiveManager();
    ~BBLiveManager();
    BBLiveManager(const BBLiveManager&) = delete;
    BBLiveManager& operator=(const BBLiveManager&) = delete;

    void init();
    // The manager the game has set up (the last one initialised and still alive), for the live
    // screens and controllers; null before.
    static BBLiveManager* current();
    // Re-reads the player's flags and recomputes whether the mode is enabled.
    FuturePtr<rt::Value> checkEnabled() override;
    bool didUserOptOut() const;
    bool didUserOptIn() const override;
    bool shouldShowOptInPopup() const;
    FuturePtr<rt::Value> showOptInPopup() override;
    const std::shared_ptr<LiveEventService>& liveEventService() const { return _liveEventService; }
    const std::shared_ptr<TicketService>& ticketService() const { return _ticketService; }
    bool isEnabled() const override { return _enabled; }
    void showLiveEventsList() override;
    void showLiveEventDetails(const std::shared_ptr<LiveEvent>& event = nullptr);
    void showChoosePowerupsScreen(const std::shared_ptr<LiveEvent>& evt);
    void showLeaderboardScreen(const std::shared_ptr<LiveEvent>& evt);
    void showTournamentFinalScreen(const std::shared_ptr<LiveEvent>& evt);
    void showBuyTicketsPopup();
    // Completes when the player presses "Awesome!".
    FuturePtr<rt::Value> showLevelRewardPopup(const LevelRewardData& rwd);
    FuturePtr<rt::Value> showLiveEventRewardPopup(const std::shared_ptr<LiveEventRewardResult>& result);
    FuturePtr<rt::Value> showLiveEventDisclaimer();
    FuturePtr<rt::Value> showLiveEventRulesAndRewards();
    void showSongLoadingErrorPopup();
    void usePowerup();

    // The level-up popup's text.
    static std::string levelRewardText(const LevelRewardData& rwd);
    // The disclaimer, with the group's address.
    static std::string disclaimerText();

    // The controllers of live screens alive now.
    std::size_t numScreenControllers() const { return _screenControllers.size(); }

    void onScreenWillChange(
        const std::shared_ptr<rt::DisplayObject>& newScreen, const std::shared_ptr<rt::DisplayObject>& oldScreen);
    void addScreenController(
        const std::shared_ptr<ILiveEventScreen>& screen, const std::shared_ptr<ILiveEventScreenController>& controller);
    void removeScreenController(const std::shared_ptr<ILiveEventScreen>& screen);

private:
    void onFlagsReturned();
    void setUserOptInChoice(bool optedIn);
    void userOptedIn() { setUserOptInChoice(true); }
    void userOptedOut() { setUserOptInChoice(false); }
    void setEnabled(bool value);
    void onLoggedOut();
    void goToEventList();
    void collectSuccess(const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventRewardResult>& rslt);
    void onYesBuyTickets();

    std::shared_ptr<LiveEventService> _liveEventService;
    std::shared_ptr<TicketService> _ticketService;
    bool _enabled {false};
    bool _leaderboardVisited {false};
    std::map<std::shared_ptr<ILiveEventScreen>, std::shared_ptr<ILiveEventScreenController>> _screenControllers;
};

} // namespace brimble
