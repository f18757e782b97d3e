/*
 * Lets a controller hand over the events and hear which one was clicked, without knowing the row
 * views. The two view pointers are lent: the caller must not delete them.
 */
#pragma once

#include "live/display/ILiveEventScreen.h"

#include <vector>

namespace brimble {

class IEventListProfileView;
class ITicketView;
class LiveEvent;

class IEventListScreen : public virtual ILiveEventScreen {
public:
    virtual void setData(const std::vector<std::shared_ptr<LiveEvent>>& events) = 0;
    virtual ISignal<>& onBackClicked() = 0;
    virtual ISignal<std::shared_ptr<LiveEvent>>& onEventClicked() = 0;
    virtual ITicketView* ticketView() = 0;
    virtual IEventListProfileView* profileView() = 0;
};

} // namespace brimble
