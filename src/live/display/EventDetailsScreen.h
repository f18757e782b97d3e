/*
 * Declares a screen that a controller drives through an interface: it hands in an event, listens
 * to the signals and feeds the ticket meter. The lifecycle steps stay protected.
 */
#pragma once

#include "live/display/IEventDetailsScreen.h"
#include "live/display/MobileLiveEventScreen.h"
#include "live/display/TicketView.h"

namespace brimble {

// One live event before a round: its name, description, time line, the player's standing and the
// play and leaderboard buttons, under the ticket meter.
class EventDetailsScreen : public MobileLiveEventScreen, public virtual IEventDetailsScreen {
public:
    static constexpr std::string_view CLASS_NAME = "live.screens::EventDetailsScreen";

    // The way to get a screen, as the constructor is protected; it also attaches the lifecycle.
    static std::shared_ptr<EventDetailsScreen> create();
    ~EventDetailsScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void setEvent(const std::shared_ptr<LiveEvent>& evt) override;
    // Redraws only the event's name and time line, and does nothing without an event.
    void updateTimeDisplay() override;
    void updateEventDisplay() override;
    ISignal<>& onBackClicked() override { return _onBackClicked; }
    ISignal<>& onPlayClicked() override { return _onPlayClicked; }
    ISignal<>& onLeaderboardClicked() override { return _onLeaderboardClicked; }
    // The screen keeps ownership, so the pointer must not be used after the screen is gone.
    ITicketView* ticketView() override { return _ticketView.get(); }
    void destroy() override;

    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }

protected:
    EventDetailsScreen();
    void build() override;
    void init() override;
    void setup() override;

private:
    std::shared_ptr<rt::DisplayObject> _sprite;
    // Null until setEvent() is given an event.
    std::shared_ptr<LiveEvent> _event;
    Signal<> _onBackClicked;
    Signal<> _onPlayClicked;
    Signal<> _onLeaderboardClicked;
    std::unique_ptr<TicketView> _ticketView;
};

} // namespace brimble
