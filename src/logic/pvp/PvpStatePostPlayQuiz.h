#pragma once

#include "async/Listener.h"
#include "logic/pvp/PvpStateBase.h"

#include <string>

namespace brimble {

// The result screen is up: how the player leaves it leads, through an interstitial, to the next
// challenge or the home screen, or back to the playlist choice of the challenge's next round.
class PvpStatePostPlayQuiz : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
    void onExit(const rt::Value& data) override;
    void dispose() override;
    virtual void onLeaveQuizResults(const std::string& quizResultsLeaveType);
    virtual void goToNextChallengePreInterstitial();
    virtual void goToNextChallengePostInterstitial();
    virtual void goToHomeScreenPreInterstitial();
    virtual void goToHomeScreenPostInterstitial();

private:
    void stopWaitingForInterstitial();

    Listener<std::string>::Ref _leaveListener;
    Listener<>::Ref _interstitialListener;
};

} // namespace brimble
