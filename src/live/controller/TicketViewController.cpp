/*
 * Feeds a ticket view from the live manager's ticket service and sends its button taps on to the
 * shops and the buy popup. The timer, the service's signal and the constructor all end in
 * updateTickets(), which rewrites the whole meter. dispose() undoes the wiring and lets go of the
 * view; the destructor runs it again, so it has to bear a second call.
 */
#include "live/controller/TicketViewController.h"

#include "live/BBLiveManager.h"
#include "live/display/ITicketView.h"
#include "live/logic/service/TicketService.h"
#include "logic/controller/ShopController.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"

namespace brimble {

namespace {
// Looked up anew on each call, so an update that comes while there is no live manager gets null.
// The raw pointer is meant for use within that call, not for keeping.
TicketService* tickets()
{
    auto* manager = BBLiveManager::current();
    return manager ? manager->ticketService().get() : nullptr;
}
} // namespace

TicketViewController::TicketViewController(ITicketView* view)
    : _view(view)
{
    // A tick every 1000 ms, because the countdown text changes with time alone, without a signal
    // from the service.
    _ticketRefreshTimer = rt::Timer::create(1000, 0);
    _connections.listen(_ticketRefreshTimer, rt::TimerEvent::TIMER, [this] { updateTickets(); });
    _ticketRefreshTimer->start();
    if (auto* manager = BBLiveManager::current())
        _tickets = manager->ticketService();
    if (_tickets)
        _connections.connect(_tickets->ticketsUpdated, [this] { updateTickets(); });
    if (_view) {
        _coinsField = _view->coinsTextField();
        _powerupsField = _view->powerupsTextField();
        if (_coinsField)
            CashAmountUIManager::addInstance(_coinsField);
        if (_powerupsField)
            PowerUpUIManager::addTextfieldInstance(_powerupsField);
        _connections.connect(_view->onMoreCoinsClicked(), [] {
            if (auto* shop = ShopController::instance())
                shop->openCashShop();
        });
        _connections.connect(_view->onMorePowerupsClicked(), [] {
            if (auto* shop = ShopController::instance())
                shop->openPowerupShop();
        });
        _connections.connect(_view->onBuyClicked(), [] {
            if (auto* manager = BBLiveManager::current())
                manager->showBuyTicketsPopup();
        });
    }
    // Fills the meter at once instead of a second later, at the first tick.
    updateTickets();
}

TicketViewController::~TicketViewController()
{
    dispose();
}

void TicketViewController::updateTickets()
{
    auto* ts = tickets();
    if (!_view || !ts)
        return;
    _view->setTokensLeftString(ts->getTicketsLeftText());
    _view->setTokenTimeString(ts->getNextTicketTimeString());
    // Buying is offered at exactly zero tickets; with 1 left the button is hidden.
    _view->setBuyButtonVisible(ts->numTickets() == 0);
}

void TicketViewController::dispose()
{
    // Cut first, so that no tick or signal reaches updateTickets() while the members below are
    // cleared.
    _connections.release();
    _tickets = nullptr;
    if (_coinsField)
        CashAmountUIManager::removeInstance(_coinsField);
    if (_powerupsField)
        PowerUpUIManager::removeTextfieldInstance(_powerupsField);
    // Nulled after removal, so that a second dispose() does not remove the same fields twice.
    _coinsField = nullptr;
    _powerupsField = nullptr;
    if (_ticketRefreshTimer) {
        _ticketRefreshTimer->stop();
        _ticketRefreshTimer = nullptr;
    }
    _view = nullptr;
}

} // namespace brimble
