#pragma once

// Whether this build is still served, with the update popup that sends the player to this build's
// store page once it is not, and the popup that stands while the device is offline.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

class Game;

class VersionCheck : public std::enable_shared_from_this<VersionCheck> {
public:
    // The game's logout, screens and player are read through the game, which outlives the check.
    explicit VersionCheck(Game& game);

    // Succeeds with true for a served build, its settings and interstitials applied; for a build
    // that is no longer served logs out, shows the update popup and fails with true.
    FuturePtr<rt::Value> check();
    void goToAppStore();
    // Shown again on each dismissal until the device is online, then the version is checked quietly.
    void showNoInternetConnectionPopup();
    void onNoInternetConnectionPopupDismissed();

private:
    Game& _game;
};

} // namespace brimble
