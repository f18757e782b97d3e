#pragma once

// Stand-in of a live screen controller, kept to what the live-mode manager asks: it records its
// construction and its dispose.

#include "live/controller/ILiveEventScreenController.h"
#include "live/display/IEventDetailsScreen.h"
#include "live/controller/LiveControllerLog.h"

#include <memory>

namespace brimble {

class LiveEvent;
struct LiveEventRewardResult;

class EventDetailsScreenController : public ILiveEventScreenController {
public:
    EventDetailsScreenController(std::shared_ptr<IEventDetailsScreen> screen, const std::shared_ptr<LiveEvent>& evt);

    void dispose() override;

    const std::shared_ptr<IEventDetailsScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<IEventDetailsScreen> _screen;
};

} // namespace brimble
