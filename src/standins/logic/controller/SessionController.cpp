#include "logic/controller/SessionController.h"

#include "async/TriggerFuture.h"
#include "app/seams/IGame.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/WeeklyTournamentController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"

namespace brimble {

void SessionController::refreshBrimInfo(const rt::Value& grandoIds, std::function<void()> callback)
{
    rt::Value missing = rt::Value::newArray();
    brim::UserService* users = nullptr;
    try {
        users = &brim::Brim::userService();
    } catch (const std::exception&) {
    }
    if (users && grandoIds.isArray()) {
        for (const auto& id : grandoIds.asArray()->items) {
            if (!users->getCachedUserById(id.toString()))
                missing.asArray()->push(rt::Value(id.toString()));
        }
    }
    if (!users || missing.asArray()->length() == 0) {
        if (callback)
            callback();
        return;
    }
    users->getUsers(missing, false)->onResult([callback] {
        if (callback)
            callback();
    });
}

FuturePtr<rt::Value> SessionController::startSession()
{
    ++_sessionStarts;
    auto future = TriggerFuture<rt::Value>::create();
    // The platform initialisation the start-up loader sent early is taken when it is there.
    auto taken = std::make_shared<bool>(false);
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.onGrandwellInit([future, taken](const rt::Value& answer) {
        if (answer.isNullish() || future->isComplete())
            return;
        *taken = true;
        if (brim::Brim::environment())
            brim::Brim::initialize()->complete(rt::Value::null());
        future->complete(answer);
    });
    if (!*taken && !loader.grandwellInitSuccess()) {
        // The platform data the session needs, in the order the platform expects them.
        rt::Value fields = rt::Value::array({"appsActivity", "pendingReminders", "users", "contacts"});
        future->bind(brim::Brim::clientInit(fields));
    }
    std::weak_ptr<Signal<>> started = _sessionStarted;
    future->onSuccess([started] {
        if (auto signal = started.lock())
            signal->dispatch();
    });
    return future;
}

FuturePtr<rt::Value> SessionController::refreshSession(bool force)
{
    refreshes.push_back(force);
    IGame* game = IGame::instance();
    const auto& calls = game ? game->serverCallManager() : nullptr;
    const auto& session = game ? game->session() : nullptr;
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    if (!calls || !session || !user)
        return Future<rt::Value>::completed(rt::Value::null());
    // The least refresh: the player record, the challenge list and the two clocks of "user/data/".
    auto future = TriggerFuture<rt::Value>::create();
    calls->getUserData(rt::Value::object({{"userId", user->getUserId()}}), ServerCallManager::futureToCallback(future));
    std::weak_ptr<SessionProxy> weakSession = session;
    future->onSuccess([weakSession](const rt::Value& reply) {
        auto proxy = weakSession.lock();
        if (!proxy || !reply.isObject())
            return;
        if (reply.get("user").isObject())
            proxy->updateUser(reply.get("user"));
        if (reply.hasOwn("pvp"))
            proxy->setPvpStatusArray(PvPStatus::createSortedList(reply.get("pvp")));
        IGame* current = IGame::instance();
        if (reply.get("timestamp").isNumber() && current && current->weeklyTournamentController())
            current->weeklyTournamentController()->setWeeklyScoreResetTimestamp(reply.get("timestamp").toInt32());
        if (reply.get("bestMatchesDate").isNumber())
            BestMatchesClockUIManager::initClock(static_cast<std::int64_t>(reply.get("bestMatchesDate").toNumber()));
    });
    return future;
}

void SessionController::logout()
{
    if (IGame* game = IGame::instance())
        game->logout();
}

} // namespace brimble

namespace brimble {

std::optional<std::string> SessionController::getServerToken() const
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    if (!user)
        return std::nullopt;
    return user->serverToken();
}

} // namespace brimble
