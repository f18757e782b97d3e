#pragma once

// Stand-in of a live screen controller, kept to what the live-mode manager asks: it records its
// construction and its dispose.

#include "live/controller/ILiveEventScreenController.h"
#include "live/display/ITournamentFinalScreen.h"
#include "live/controller/LiveControllerLog.h"

#include <memory>

namespace brimble {

class LiveEvent;
struct LiveEventRewardResult;

class TournamentFinalScreenController : public ILiveEventScreenController {
public:
    TournamentFinalScreenController(std::shared_ptr<ITournamentFinalScreen> screen, const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventRewardResult>& rslt);

    void dispose() override;

    const std::shared_ptr<ITournamentFinalScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<ITournamentFinalScreen> _screen;
};

} // namespace brimble
