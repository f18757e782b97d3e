#pragma once

#include "async/Failure.h"
#include "live/controller/ILiveEventScreenController.h"
#include "live/controller/LiveEventTimeWatcher.h"
#include "live/display/ILiveEventLeaderboardScreen.h"
#include "ui/generic/Subscriptions.h"

#include <memory>

namespace brimble {

// Fetches a tournament's leaderboard, fills the rows with rank, name, score, level, picture,
// badges and the reward of each rank, and scrolls the local player's row into the middle.
class LeaderboardScreenController : public LiveEventTimeWatcher, public ILiveEventScreenController {
public:
    LeaderboardScreenController(std::shared_ptr<ILiveEventLeaderboardScreen> vu, const std::shared_ptr<LiveEvent>& evt);
    ~LeaderboardScreenController() override;

    void dispose() override;

protected:
    // For a subclass that sets its own fields before the first refresh: it calls begin() itself.
    LeaderboardScreenController(
        std::shared_ptr<ILiveEventLeaderboardScreen> vu, const std::shared_ptr<LiveEvent>& evt, bool deferred);
    void begin();

    virtual void getLeaderboard();
    virtual void onViewAdded();
    virtual void updateView();
    void onUpdateTime() override;

    std::shared_ptr<ILiveEventLeaderboardScreen> _view;

private:
    void onViewRemoved();
    void getLeaderboardError(const Failure& e);
    void onEventUpdated();
    void onLeaderboardLoaded();
    void onBackClicked();

    // The view's signals until disposed, and the event's updates while the view is on the stage;
    // declared after the view, which they hear, and their lifetime lets the server's answer reach
    // this controller only while it lives.
    Subscriptions _viewSubscriptions;
    Subscriptions _eventSubscriptions;
};

} // namespace brimble
