#pragma once

#include "ui/generic/Subscriptions.h"

#include <memory>

namespace rt {
class TextField;
class Timer;
} // namespace rt

namespace brimble {

class ITicketView;
class TicketService;

// Keeps a ticket meter current: once at construction, every second and on every refill of the
// ticket service; wires its buttons to the shops and to the refill offer. It does not own the view.
class TicketViewController {
public:
    explicit TicketViewController(ITicketView* view);
    ~TicketViewController();
    TicketViewController(const TicketViewController&) = delete;
    TicketViewController& operator=(const TicketViewController&) = delete;

    void dispose();

private:
    void updateTickets();

    ITicketView* _view {nullptr};
    std::shared_ptr<rt::Timer> _ticketRefreshTimer;
    std::shared_ptr<rt::TextField> _coinsField;
    std::shared_ptr<rt::TextField> _powerupsField;
    // Held while listened to: a screen kept in the history may outlive the live manager at the end.
    std::shared_ptr<TicketService> _tickets;
    // The refresh timer, the service's refills and the view's buttons; declared last, so that it
    // lets go before what it listens to.
    Subscriptions _connections;
};

} // namespace brimble
