#pragma once

// Stand-in of a controller, kept to the operations the start-up and the live mode call. The
// player's flags are those of the player record the session holds: fetching them asks nobody,
// and storing them changes the record only.

#include "app/controller/AbstractController.h"
#include "app/seams/IGame.h"
#include "async/Future.h"
#include "logic/User.h"

namespace brimble {

class UserFlagsController : public AbstractController {
public:
    UserFlagsController() = default;

    // The player's flags; fails without a signed-in player.
    FuturePtr<rt::Value> getFlags()
    {
        auto user = IGame::instance() ? IGame::instance()->getUser() : nullptr;
        if (!user)
            return Future<rt::Value>::failed(Failure(rt::Value("NOT_LOGGED_IN")));
        return Future<rt::Value>::completed(user->getFlags());
    }
    // Sets the flags' values on the player record; completes with the flags.
    FuturePtr<rt::Value> setFlags(const rt::Value& flags)
    {
        ++flagUpdates;
        auto user = IGame::instance() ? IGame::instance()->getUser() : nullptr;
        if (!user)
            return Future<rt::Value>::failed(Failure(rt::Value("NOT_LOGGED_IN")));
        if (flags.isObject()) {
            for (const auto& [name, value] : flags.asObject()->entries())
                user->addFlag(name, value);
        }
        return Future<rt::Value>::completed(user->getFlags());
    }

    // How many times setFlags was asked.
    int flagUpdates {0};
};

} // namespace brimble
