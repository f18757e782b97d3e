#pragma once

#include "async/Failure.h"
#include "live/controller/ILiveEventScreenController.h"
#include "live/display/IChoosePowerupsScreen.h"
#include "ui/generic/Subscriptions.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brimble {

class LiveEvent;
class LiveEventQuiz;

// Before a round: shows the offer and the player's balances, lets the player pick the modifiers
// the player can afford, and on play asks the server for the round with the picks.
class ChoosePowerupsScreenController : public ILiveEventScreenController {
public:
    ChoosePowerupsScreenController(std::shared_ptr<IChoosePowerupsScreen> vu, const std::shared_ptr<LiveEvent>& evt);
    ~ChoosePowerupsScreenController() override;

    void dispose() override;

    std::int32_t tempCoinBalance() const { return _tempCoinBalance; }
    std::int32_t tempPowerupBalance() const { return _tempPowerupBalance; }
    std::vector<std::string> getSelectedPowerups() const
    {
        return {_selectedPowerups.begin(), _selectedPowerups.end()};
    }

private:
    void onPowerupClicked(const std::string& pupid);
    void onPlayButtonClicked();
    void getQuizSucceeded(const std::shared_ptr<LiveEventQuiz>& q);
    void getQuizFailed(const Failure& e);

    std::int32_t _tempCoinBalance {0};
    std::int32_t _tempPowerupBalance {0};
    std::shared_ptr<IChoosePowerupsScreen> _view;
    std::shared_ptr<LiveEvent> _event;
    std::set<std::string> _selectedPowerups;
    // The view's signals until disposed; declared last, so that the server's answers reach this
    // controller only while it lives (its lifetime).
    Subscriptions _subscriptions;
};

} // namespace brimble
