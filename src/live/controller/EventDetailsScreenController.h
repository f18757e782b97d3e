#pragma once

#include "live/controller/ILiveEventScreenController.h"
#include "live/controller/SignalConnections.h"
#include "live/display/IEventDetailsScreen.h"

#include <memory>

namespace brimble {

class LiveEvent;
class LiveEventTimeWatcher;
class TicketViewController;

// Keeps the details screen's time line and content current, refreshes the tournament whenever the
// screen comes on stage, checks for a ticket before the power-up choice and routes the buttons.
class EventDetailsScreenController : public ILiveEventScreenController {
public:
    EventDetailsScreenController(std::shared_ptr<IEventDetailsScreen> screen, const std::shared_ptr<LiveEvent>& evt);
    ~EventDetailsScreenController() override;

    void dispose() override;

private:
    void refreshEvents();
    void onEventsRefreshed();
    void onPlayButtonClicked();
    void onLeaderboardClicked();
    void onBackClicked();

    std::shared_ptr<IEventDetailsScreen> _view;
    std::shared_ptr<LiveEvent> _event;
    std::unique_ptr<LiveEventTimeWatcher> _eventWatcher;
    std::unique_ptr<TicketViewController> _ticketViewController;
    SignalConnections _viewConnections;
    SignalConnections _eventConnection;
    // Answers of the server reach this controller only while it lives.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
