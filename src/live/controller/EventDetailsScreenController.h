#pragma once

#include "live/controller/ILiveEventScreenController.h"
#include "live/display/IEventDetailsScreen.h"
#include "ui/generic/Subscriptions.h"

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
    // Declared last, so that they let go before what they listen to: the event's updates, and the
    // view's signals until disposed, whose holder also lets the server's answers reach this
    // controller only while it lives (its lifetime).
    Subscriptions _eventConnection;
    Subscriptions _subscriptions;
};

} // namespace brimble
