/*
 * Turns the daily spin's two actions into server calls and writes each good answer into the
 * player's record. Claim and trade share send(), which wraps the callback-style call in a future;
 * a failed request skips updateUserData(), so the record stays untouched.
 */
#include "logic/controller/DailySpinController.h"

#include "async/TriggerFuture.h"
#include "core/seams/IGame.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"

namespace brimble {

namespace {

// The winning tile's name in the interface language, "" without a winner or a name.
std::string winnerName(const DailySpin& bonus)
{
    auto winner = bonus.winner();
    return winner ? winner->getLocalizedName(SettingsController::language()).value_or(std::string()) : std::string();
}

} // namespace

FuturePtr<> DailySpinController::claimBonus()
{
    // Tracked from the board held before the request, so the event is logged whatever the answer;
    // without a user or a board the claim is still sent.
    if (_game) {
        if (auto user = _game->getUser(); user && user->getDailySpin())
            trackClaimBonus(*user->getDailySpin());
    }
    return callBrimbleBackend()->map([this](const rt::Value& answer) { updateUserData(answer); });
}

FuturePtr<> DailySpinController::doTradeIn()
{
    auto future = send(true);
    // Attached to the same future rather than mapped, so the caller still receives the answer
    // itself.
    future->onSuccess([this](const rt::Value& answer) { updateUserData(answer); });
    return future;
}

FuturePtr<> DailySpinController::callBrimbleBackend()
{
    return send(false);
}

FuturePtr<> DailySpinController::send(bool trade)
{
    auto future = TriggerFuture<rt::Value>::create();
    std::shared_ptr<ServerCallManager> calls = _game ? _game->serverCallManager() : nullptr;
    if (!calls) {
        // Without a game or a call manager the caller gets a future that has already failed, not a
        // null pointer.
        future->fail(Failure(rt::Value("IO_ERROR")));
        return future;
    }
    rt::Value data = rt::Value::object({{"userId", _game->getUserId()}});
    if (trade)
        calls->tradeDailyBonus(data, ServerCallManager::futureToCallback(future));
    else
        calls->claimDailyBonus(data, ServerCallManager::futureToCallback(future));
    return future;
}

void DailySpinController::updateUserData(const rt::Value& data)
{
    auto user = _game ? _game->getUser() : nullptr;
    if (!user)
        return;
    // {"user":{"cash":5}} is applied as {"cash":5}; an answer without "user" is applied whole.
    user->updateWithObject(data.isObject() && data.hasOwn("user") ? data.get("user") : data, true);
}

void DailySpinController::trackClaimBonus(const DailySpin& bonus)
{
    if (_game)
        _game->logEvent("Daily Spin Claim Bonus", rt::Value::object({{"bonus", winnerName(bonus)}, {"paid", "false"}}));
}

void DailySpinController::trackClickedTradeIn(const DailySpin& bonus)
{
    if (_game)
        _game->logEvent("Daily Spin Trade In", rt::Value::object({{"prize", winnerName(bonus)}}));
}

} // namespace brimble
