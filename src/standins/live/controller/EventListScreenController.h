#pragma once

// Stand-in of a live screen controller, kept to what the live-mode manager asks: it records its
// construction and its dispose.

#include "live/controller/ILiveEventScreenController.h"
#include "live/display/IEventListScreen.h"
#include "live/controller/LiveControllerLog.h"

#include <memory>

namespace brimble {

class LiveEvent;
struct LiveEventRewardResult;

class EventListScreenController : public ILiveEventScreenController {
public:
    EventListScreenController(std::shared_ptr<IEventListScreen> screen);

    void dispose() override;

    const std::shared_ptr<IEventListScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<IEventListScreen> _screen;
};

} // namespace brimble
