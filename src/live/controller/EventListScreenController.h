#pragma once

#include "live/controller/ILiveEventScreenController.h"
#include "live/display/IEventListScreen.h"
#include "ui/generic/Subscriptions.h"

#include <map>
#include <memory>

namespace brimble {

class EventListProfileViewController;
class LiveEvent;
class LiveEventTimeWatcher;
class TicketViewController;

// Drives the event list: loads the tournaments whenever the screen comes on stage and whenever one
// of them changes phase, tells the player when there is none or the server cannot be reached, and
// opens a tapped tournament.
class EventListScreenController : public ILiveEventScreenController {
public:
    explicit EventListScreenController(std::shared_ptr<IEventListScreen> view);
    ~EventListScreenController() override;

    void dispose() override;

    std::size_t numTimeWatchers() const { return _timeWatchers.size(); }
    bool isLoading() const { return _isLoading; }

private:
    void eventClicked(const std::shared_ptr<LiveEvent>& evt);
    void backClicked();
    void refreshEvents();
    void onLiveEventsUpdated(bool popupIfNone = true);
    void onGetEventsFailed();
    void removeTimeWatchers();

    bool _isLoading {false};
    std::shared_ptr<IEventListScreen> _view;
    std::unique_ptr<TicketViewController> _ticketViewController;
    std::unique_ptr<EventListProfileViewController> _profileViewController;
    std::map<const LiveEvent*, std::unique_ptr<LiveEventTimeWatcher>> _timeWatchers;
    // The view's signals until disposed; declared last, so that the server's answers reach this
    // controller only while it lives (its lifetime).
    Subscriptions _subscriptions;
};

} // namespace brimble
