#pragma once

// The returning player paired with the phone's Facebook account, as the game's own sign-in does;
// the showings of the areas that need a player on the social network share it.
#include "app/game/Game.h"
#include "logic/controller/MobileAuthController.h"
#include "testing/census/Census.h"

#include <stdexcept>

namespace brimble::testing {

inline void signedInWithFacebook(Census& c)
{
    if (c.game().isFacebookLoggedIn())
        return;
    auto* auth = MobileAuthController::instance();
    if (!auth)
        throw std::runtime_error("the game has no sign-in controller");
    auth->pairWithFacebook();
    c.player().waitUntil(
        "the player signed in with Facebook", [&] { return c.game().isFacebookLoggedIn(); }, 30000);
}

} // namespace brimble::testing
