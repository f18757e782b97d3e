/*
 * Starts, refreshes and ends the player's session and fetches platform users missing from the
 * cache. A session start takes the platform answer the start-up loader already holds, or else
 * sends its own client initialisation; both ways settle one future, whose success dispatches
 * sessionStarted. Logout and the server token go through the current IGame.
 */
#include "logic/controller/SessionController.h"

#include "async/TriggerFuture.h"
#include "app/seams/IGame.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "logic/User.h"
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
    // Ids that are no array leave the list empty, so the callback runs before this method returns,
    // as it does without a user service.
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
        // The loader may answer after the future has settled, so a late answer is dropped rather
        // than completing it twice.
        if (answer.isNullish() || future->isComplete())
            return;
        *taken = true;
        if (brim::Brim::environment())
            brim::Brim::initialize()->complete(rt::Value::null());
        future->complete(answer);
    });
    // The flag is true here only if the loader answered during the call above. When the loader has
    // already succeeded, no second request is sent.
    if (!*taken && !loader.grandwellInitSuccess()) {
        // The platform data the session needs, in the order the platform expects them.
        rt::Value fields = rt::Value::array({"appsActivity", "pendingReminders", "users", "contacts"});
        future->bind(brim::Brim::clientInit(fields));
    }
    // The weak pointer lets the controller be destroyed while the future is pending; the dispatch
    // is then skipped.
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
    return Future<rt::Value>::completed(rt::Value::null());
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
