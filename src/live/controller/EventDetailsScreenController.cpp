/*
 * Ties one event to its details screen: the constructor hooks up the view's signals, a time
 * watcher and the event's own update signal, and these drive the redraws and the navigation. When
 * the screen is added, it is redrawn at once and again after a successful fetch. Dispose undoes
 * the wiring and nulls the pointers, which the handlers check before use.
 */
#include "live/controller/EventDetailsScreenController.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "live/BBLiveManager.h"
#include "live/controller/LiveEventTimeWatcher.h"
#include "live/controller/LiveServices.h"
#include "live/controller/TicketViewController.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/service/LiveEventService.h"
#include "live/logic/service/TicketService.h"

namespace brimble {

EventDetailsScreenController::EventDetailsScreenController(
    std::shared_ptr<IEventDetailsScreen> screen, const std::shared_ptr<LiveEvent>& evt)
    : _view(std::move(screen))
    , _event(evt)
{
    if (!_view)
        return;
    _view->setEvent(_event);
    _subscriptions.connect(_view->onBackClicked(), [this] { onBackClicked(); });
    _subscriptions.connect(_view->onLeaderboardClicked(), [this] { onLeaderboardClicked(); });
    _subscriptions.connect(_view->onPlayClicked(), [this] { onPlayButtonClicked(); });
    _subscriptions.connect(_view->onAdded(), [this] { refreshEvents(); });
    _eventWatcher = std::make_unique<LiveEventTimeWatcher>();
    // Added before setEvent, so that a time update raised while the event is being set already
    // reaches the view.
    _eventWatcher->addEventListener(LiveEventTimeWatcher::UPDATE_TIME, [this] {
        if (_view)
            _view->updateTimeDisplay();
    });
    _eventWatcher->setEvent(_event);
    if (_event)
        _eventConnection.connect(*_event->updated(), [this] {
            if (_view)
                _view->updateEventDisplay();
        });
    _ticketViewController = std::make_unique<TicketViewController>(_view->ticketView());
}

EventDetailsScreenController::~EventDetailsScreenController()
{
    // Inside a destructor this call resolves to this class's own dispose; after an earlier dispose
    // it finds the owned controllers null and skips them.
    dispose();
}

void EventDetailsScreenController::refreshEvents()
{
    if (!_view)
        return;
    // Draws what is known now; a successful answer to the request below draws again.
    _view->updateEventDisplay();
    auto* manager = BBLiveManager::current();
    if (!manager)
        return;
    auto alive = _subscriptions.lifetime();
    // A failed refresh leaves the screen as it is, without a word.
    manager->liveEventService()->getLiveEvents()->onSuccess([this, alive] {
        // Checked before this is touched, since the answer may come after the controller is gone;
        // a disposed one is caught by the view check in onEventsRefreshed.
        if (!alive.expired())
            onEventsRefreshed();
    });
}

void EventDetailsScreenController::onEventsRefreshed()
{
    if (_view)
        _view->updateEventDisplay();
}

void EventDetailsScreenController::onPlayButtonClicked()
{
    auto* manager = BBLiveManager::current();
    if (!manager)
        return;
    // An unknown count (-1) is not zero: the server has the last word.
    if (manager->ticketService()->numTickets() != 0) {
        // With 3 tickets or with -1 the choice opens; only exactly 0 leads to the popup. No ticket
        // is deducted here.
        manager->showChoosePowerupsScreen(_event);
    } else if (auto* popups = LiveServices::screens()) {
        popups->showOneButtonPopup("Out of tickets",
            "You have no tickets left. You can either buy more now or wait for them to refill.", nullptr, "OK", false);
    }
}

void EventDetailsScreenController::onLeaderboardClicked()
{
    if (auto* manager = BBLiveManager::current(); manager && _event)
        manager->showLeaderboardScreen(_event);
}

void EventDetailsScreenController::onBackClicked()
{
    if (auto* popups = LiveServices::screens())
        popups->showPreviousScreen();
}

void EventDetailsScreenController::dispose()
{
    if (_eventWatcher)
        _eventWatcher->dispose();
    _eventWatcher = nullptr;
    _eventConnection.release();
    _event = nullptr;
    _subscriptions.release();
    if (_ticketViewController)
        _ticketViewController->dispose();
    _ticketViewController = nullptr;
    // The view goes last: the ticket controller was built on its ticket view and is disposed
    // first.
    _view = nullptr;
}

} // namespace brimble
