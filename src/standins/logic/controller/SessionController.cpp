#include "logic/controller/SessionController.h"

#include "app/seams/IGame.h"
#include "brimsdk/core/Brim.h"

namespace brimble {

FuturePtr<rt::Value> SessionController::startSession()
{
    ++_sessionStarts;
    // The platform data the session needs, in the order the platform expects them.
    rt::Value fields = rt::Value::array({"appsActivity", "pendingReminders", "users", "contacts", "app"});
    return brim::Brim::clientInit(fields);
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
