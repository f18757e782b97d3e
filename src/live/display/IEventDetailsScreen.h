/*
 * The event details page as a controller drives it: an event goes in and presses come back as
 * signals. Passing null to setEvent is allowed and hides the title and content.
 */
#pragma once

#include "live/display/ILiveEventScreen.h"

namespace brimble {

class ITicketView;
class LiveEvent;

class IEventDetailsScreen : public virtual ILiveEventScreen {
public:
    virtual void setEvent(const std::shared_ptr<LiveEvent>& evt) = 0;
    virtual void updateTimeDisplay() = 0;
    virtual void updateEventDisplay() = 0;
    virtual ISignal<>& onBackClicked() = 0;
    virtual ISignal<>& onPlayClicked() = 0;
    virtual ISignal<>& onLeaderboardClicked() = 0;
    virtual ITicketView* ticketView() = 0;
};

} // namespace brimble
