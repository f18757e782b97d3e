#pragma once

#include "async/Future.h"
#include "async/Signal.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace brimble {

class BBLiveManager;

// The player's ticket balance as the server last reported it, regenerated locally between server
// updates (one ticket per period up to the maximum), its two texts, and the refill bought with coins.
class TicketService {
public:
    TicketService() = default;

    // Keeps the manager, through which the refill's tracking finds the most current event.
    void init(BBLiveManager* mgr = nullptr) { _mgr = mgr; }
    // Marks the state as not loaded until the next server update.
    void clear() { _initialized = false; }
    double numTickets() const { return _initialized ? _numTickets : -1; }
    double maxRegenTickets() const { return _initialized ? _maxRegenTickets : -1; }
    double ticketRegenTime() const { return _initialized ? _ticketRegenTime : -1; }
    std::int32_t ticketRefillCost() const { return _initialized ? _ticketRefillCost : -1; }
    void updateFromServer(const rt::Value& tickets);
    FuturePtr<rt::Value> refillTickets();
    void processTicketRefillData(const rt::Value& reply);
    void updateLocalTimer();
    std::string getTicketsLeftText();
    std::string getNextTicketTimeString();
    double lastTicketUpdateTime() const { return _lastTicketUpdateTime; }
    double nextTicketUpdateTime() const { return _lastTicketUpdateTime + _ticketRegenTime; }

    Signal<> ticketsUpdated;

private:
    BBLiveManager* _mgr {nullptr};
    std::int32_t _ticketRefillCost {0};
    bool _initialized {false};
    double _lastTicketUpdateTime {NAN};
    double _numTickets {NAN};
    double _maxRegenTickets {NAN};
    double _ticketRegenTime {NAN};
};

} // namespace brimble
