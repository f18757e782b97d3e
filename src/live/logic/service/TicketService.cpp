/*
 * Keeps the ticket count current between server updates and words it for display. A server reply
 * replaces the whole state; afterwards the count is advanced from the clock whenever one of the
 * two texts is asked for. A refill runs through the server, and its reply updates the player's
 * coins, sends tracking and then feeds the new balance back through the same server update. Times
 * are kept in seconds, while the runtime clock and dates use milliseconds.
 */
#include "live/logic/service/TicketService.h"

#include "brimsdk/server/BrimServerRequest.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "live/BBLiveManager.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/service/LiveEventService.h"
#include "live/logic/service/LiveEventTracking.h"
#include "logic/User.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>

namespace brimble {

void TicketService::updateFromServer(const rt::Value& tickets)
{
    _numTickets = tickets.get("balance").toNumber();
    _maxRegenTickets = tickets.get("max").toNumber();
    _ticketRegenTime = tickets.get("refillPeriod").toNumber();
    _lastTicketUpdateTime = tickets.get("lastUpdatedTime").toNumber();
    _ticketRefillCost = tickets.get("costToRefill").toInt32();
    // Must precede the local update, which returns at once while the state counts as not loaded.
    // That update adds the tickets that fell due since the server's timestamp.
    _initialized = true;
    updateLocalTimer();
    ticketsUpdated.dispatch();
    Logger::info("Last ticket update:" + rt::Value::date(_lastTicketUpdateTime * 1000).toString());
}

void TicketService::updateLocalTimer()
{
    if (!_initialized)
        return;
    // A period that is not a positive number regenerates nothing; the count is computed at once,
    // so that a long absence (or a far-off clock) costs no loop per ticket.
    if (!(_ticketRegenTime > 0) || !std::isfinite(_ticketRegenTime) || !std::isfinite(_lastTicketUpdateTime))
        return;
    // Written as a negated "less than" so that a NaN count or maximum also stops here. A count
    // above the maximum is kept and does not grow.
    if (!(_numTickets < _maxRegenTickets))
        return;
    const double now = rt::now() * 0.001;
    const double due = nextTicketUpdateTime();
    if (!(due < now))
        return;
    // Tickets whose moment has strictly passed: every k >= 1 with last + k * period < now.
    double passed = std::ceil((now - _lastTicketUpdateTime) / _ticketRegenTime) - 1;
    // Caps the gain at the maximum. With last 1000, period 600 and now 2300, passed is ceil(2.17)
    // - 1 = 2; with 4 of 5 tickets, room reduces that to 1. The lower bound of 1 covers rounding,
    // as a ticket is known to be due.
    double room = std::ceil(_maxRegenTickets - _numTickets);
    double added = std::max(1.0, std::min(passed, room));
    _numTickets += added;
    // Advances by whole periods and not to the current time, so the part of a period already
    // waited still counts towards the next ticket.
    _lastTicketUpdateTime += added * _ticketRegenTime;
    ticketsUpdated.dispatch();
}

std::string TicketService::getTicketsLeftText()
{
    updateLocalTimer();
    if (!_initialized)
        return "--";
    std::string text = "Tickets " + rt::numberToString(std::min(_numTickets, _maxRegenTickets)) + "/"
        + rt::numberToString(_maxRegenTickets);
    // Tickets beyond the maximum are shown apart: 7 with a maximum of 5 reads "Tickets 5/5 + 2".
    if (_numTickets > _maxRegenTickets)
        text += " + " + rt::numberToString(rt::toInt32(_numTickets - _maxRegenTickets));
    return text;
}

std::string TicketService::getNextTicketTimeString()
{
    updateLocalTimer();
    if (!_initialized || !(_numTickets < _maxRegenTickets))
        return "";
    // The update above has already credited tickets that were due, so this is the wait for the
    // next one. 125000 ms gives 2 minutes and 5 seconds, padded to "2:05".
    const double ms = nextTicketUpdateTime() * 1000 - rt::now();
    const std::int32_t minutes = rt::toInt32(std::floor(ms / 60000));
    const std::int32_t seconds = rt::toInt32(std::floor((ms - minutes * 60000.0) / 1000));
    std::string secondsText = rt::numberToString(seconds);
    if (secondsText.size() == 1)
        secondsText = "0" + secondsText;
    return rt::numberToString(minutes) + ":" + secondsText + " until your next ticket";
}

FuturePtr<rt::Value> TicketService::refillTickets()
{
    auto request = brim::BrimServerRequest::call("/live-events/ticket/refill", rt::Value::newObject());
    // The callback uses this service, which must therefore still exist when the reply arrives. A
    // refusal inside the reply also completes the future normally; the caller gets an empty value
    // and the player a popup.
    return request->map([this](const rt::Value& reply) {
        processTicketRefillData(reply);
        return rt::Value();
    });
}

void TicketService::processTicketRefillData(const rt::Value& reply)
{
    if (reply.get("success").toBoolean()) {
        if (reply.hasOwn("coins")) {
            // Cost and count are taken before the new balance is applied below, which would
            // overwrite both. With 2 of 5 tickets, 3 are reported as bought.
            const std::int32_t cost = _ticketRefillCost;
            const std::int32_t bought = rt::toInt32(_maxRegenTickets - _numTickets);
            if (auto* game = IGame::instance()) {
                if (auto user = game->getUser())
                    user->setCash(reply.get("coins").toInt32());
            }
            // These placeholders are tracked when there is no manager, service or current event.
            std::string tournamentId = "-1";
            std::int32_t rank = -1;
            if (_mgr && _mgr->liveEventService()) {
                if (auto event = _mgr->liveEventService()->getMostCurrentEvent()) {
                    tournamentId = event->id();
                    rank = event->myRank();
                }
            }
            LiveEventTracking::refillBought(cost, bought, tournamentId, rank);
        }
        rt::Value tickets = reply.get("tickets");
        if (tickets.isObject())
            updateFromServer(tickets);
        return;
    }
    auto* game = IGame::instance();
    if (!game)
        return;
    // Lack of coins gets its own message; other reasons, or none, fall through to the general one.
    if (reply.get("reason").toString() == "NOT_ENOUGH_COINS")
        game->showErrorPopup(
            "Not enough coins", std::string("You don't have enough coins to buy more tickets."), nullptr, false);
    else
        game->showErrorPopup("Couldn't refill tickets",
            std::string("There was a problem refilling your tickets. Please try again later."), nullptr, false);
}

} // namespace brimble
