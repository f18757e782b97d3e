#pragma once

#include "async/Future.h"
#include "core/controller/AbstractController.h"
#include "runtime/values/Value.h"

namespace brimble {

class DailySpin;

// The daily spin screen's link to the game server: claims the day's prize or trades a won playlist
// in for coins, brings the player's record up to date from the answer and tracks both actions. It
// keeps nothing between calls: the board lives in the player's record.
class DailySpinController : public AbstractController {
public:
    DailySpinController() = default;

    // Tracks the claim, then sends it; completes (no value) once the record is updated from the
    // answer, or fails with the request's error, the record left as it was.
    virtual FuturePtr<> claimBonus();
    // Sends the trade-in; completes with the answer once the record is updated from it.
    virtual FuturePtr<> doTradeIn();
    // Sends the claim and hands back its answer.
    virtual FuturePtr<> callBrimbleBackend();
    // Updates the signed-in player from an answer: its "user" member when it has one, else itself.
    virtual void updateUserData(const rt::Value& data);
    virtual void trackClaimBonus(const DailySpin& bonus);
    virtual void trackClickedTradeIn(const DailySpin& bonus);

private:
    // Sends one of the two calls with the player's id, settling the returned future.
    FuturePtr<> send(bool trade);
};

} // namespace brimble
