/*
 * Runs a load cycle for the event list: refreshEvents asks the service, and the answer ends in
 * onLiveEventsUpdated or onGetEventsFailed. A successful load fills the view from the service's
 * cache and gives the events fresh time watchers, whose change of state starts the cycle again.
 * The loading flag keeps two requests from overlapping, so both outcomes have to clear it. Taking
 * the screen off stage drops the watchers, and the load on its return builds new ones.
 */
#include "live/controller/EventListScreenController.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "live/BBLiveManager.h"
#include "live/controller/EventListProfileViewController.h"
#include "live/controller/LiveEventTimeWatcher.h"
#include "live/controller/LiveServices.h"
#include "live/controller/TicketViewController.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/service/LiveEventService.h"

namespace brimble {

EventListScreenController::EventListScreenController(std::shared_ptr<IEventListScreen> view)
    : _view(std::move(view))
{
    // Loads at once if the view is already on stage; otherwise the check in refreshEvents turns
    // this call away and onAdded starts the first load.
    refreshEvents();
    if (_view) {
        _subscriptions.connect(_view->onBackClicked(), [this] { backClicked(); });
        _subscriptions.connect(
            _view->onEventClicked(), [this](const std::shared_ptr<LiveEvent>& e) { eventClicked(e); });
        _subscriptions.connect(_view->onAdded(), [this] { refreshEvents(); });
        _subscriptions.connect(_view->onRemoved(), [this] { removeTimeWatchers(); });
        _ticketViewController = std::make_unique<TicketViewController>(_view->ticketView());
        _profileViewController = std::make_unique<EventListProfileViewController>(_view->profileView());
        if (auto* service = LiveServices::liveEvents())
            _profileViewController->setData(service->getMyLiveEventData());
    }
}

EventListScreenController::~EventListScreenController()
{
    dispose();
}

void EventListScreenController::eventClicked(const std::shared_ptr<LiveEvent>& evt)
{
    auto* manager = BBLiveManager::current();
    if (!evt || !manager)
        return;
    if (evt->isComplete())
        manager->showTournamentFinalScreen(evt);
    else
        manager->showLiveEventDetails(evt);
}

void EventListScreenController::backClicked()
{
    LiveServices::showMainScreen();
}

void EventListScreenController::refreshEvents()
{
    // If two events change phase while one load is under way, the second call stops here and that
    // single answer serves both. A null view means the controller has been disposed.
    if (_isLoading || !_view || !_view->isActive())
        return;
    auto* service = LiveServices::liveEvents();
    if (!service)
        return;
    // Set before the request is made: should the answer be delivered at once, its handler clears
    // the flag, and setting it afterwards would block later loads.
    _isLoading = true;
    if (auto* manager = LiveServices::screens())
        manager->showLoadingScreen();
    auto alive = _subscriptions.lifetime();
    service->getLiveEvents()->onResult([this, alive](const Either<Failure, LiveEventList>& r) {
        if (alive.expired()) {
            // The list is gone: a popup now could send the player home from any screen.
            if (r.isLeft())
                Logger::warn("Couldn't get live events for a closed list", r.left().toString());
            return;
        }
        if (r.isLeft())
            onGetEventsFailed();
        else
            onLiveEventsUpdated(true);
    });
}

void EventListScreenController::onLiveEventsUpdated(bool popupIfNone)
{
    // Cleared before the check of the view, so that an answer arriving off stage does not block
    // the load that onAdded starts later.
    _isLoading = false;
    if (!_view || !_view->isActive())
        return;
    auto* manager = LiveServices::screens();
    if (manager)
        manager->removeLoadingScreen();
    auto* service = LiveServices::liveEvents();
    // The list carried by the answer is not used; both the fresh load and the fallback after a
    // failure draw from this cache.
    const LiveEventList events = service ? service->getCachedLiveEvents() : LiveEventList {};
    _view->setData(events);
    // The profile controller is created after the constructor's first refresh, so it can still be
    // null if that answer comes at once.
    if (service && _profileViewController)
        _profileViewController->setData(service->getMyLiveEventData());
    // The old watchers go first: they watch the previous list, and their listeners would go on
    // asking for reloads.
    removeTimeWatchers();
    for (const auto& event : events) {
        auto watcher = std::make_unique<LiveEventTimeWatcher>();
        watcher->setEvent(event);
        // Registered after the first evaluation: only a later change of phase reloads the list.
        watcher->addEventListener(LiveEventTimeWatcher::UPDATE_STATE, [this] { refreshEvents(); });
        _timeWatchers[event.get()] = std::move(watcher);
    }
    if (popupIfNone && events.empty() && manager) {
        // The callback captures nothing, so it may run after this controller is gone.
        manager
            ->showOneButtonPopupWithFuture(
                "No events", "There are currently no live events scheduled. Please check back later.", "OK", false)
            ->onResult([] { LiveServices::showMainScreen(); });
    }
}

void EventListScreenController::onGetEventsFailed()
{
    _isLoading = false;
    auto* manager = LiveServices::screens();
    if (manager)
        manager->removeLoadingScreen();
    auto* service = LiveServices::liveEvents();
    // Decides what dismissing the error does: with a cached list the player stays and sees it,
    // without one the main screen follows.
    const bool cached = service && !service->getCachedLiveEvents().empty();
    if (manager) {
        auto dismissed = manager->showOneButtonPopupWithFuture("Error",
            "There was an error contacting the server. Please check your connection and try again", "OK", true);
        if (!cached && dismissed)
            dismissed->onResult([] { LiveServices::showMainScreen(); });
    }
    // The cache was just found non-empty, so the "No events" popup does not follow the error
    // popup.
    if (cached)
        onLiveEventsUpdated(true);
}

void EventListScreenController::removeTimeWatchers()
{
    // Each watcher is disposed before clear destroys it.
    for (auto& [event, watcher] : _timeWatchers)
        watcher->dispose();
    _timeWatchers.clear();
}

void EventListScreenController::dispose()
{
    _isLoading = false;
    _subscriptions.release();
    removeTimeWatchers();
    _view = nullptr;
    if (_ticketViewController)
        _ticketViewController->dispose();
    _ticketViewController = nullptr;
    if (_profileViewController)
        _profileViewController->dispose();
    _profileViewController = nullptr;
}

} // namespace brimble
