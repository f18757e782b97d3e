#pragma once

#include "live/controller/LeaderboardScreenController.h"
#include "live/display/ITournamentFinalScreen.h"

namespace brimble {

class LevelProgressViewController;
struct LiveEventRewardResult;

// Fills the final screen of a finished tournament: the standings it holds (no request), the
// summary with the player's rank and what was earned, the badge, the level panel, and a waiting
// level-up reward, shown once.
class TournamentFinalScreenController : public LeaderboardScreenController {
public:
    TournamentFinalScreenController(std::shared_ptr<ITournamentFinalScreen> vu, const std::shared_ptr<LiveEvent>& evt,
        const std::shared_ptr<LiveEventRewardResult>& rslt);
    ~TournamentFinalScreenController() override;

    void dispose() override;

    // The summary in simple HTML; names and titles are escaped, so that the text of the event
    // cannot add markup of its own.
    static std::string summaryHTML(const LiveEvent& event, const LiveEventRewardResult* result);

protected:
    void getLeaderboard() override;
    void onViewAdded() override;
    void updateView() override;

private:
    std::shared_ptr<ITournamentFinalScreen> _finalView;
    std::shared_ptr<LiveEventRewardResult> _result;
    std::unique_ptr<LevelProgressViewController> _progressViewController;
};

} // namespace brimble
