#pragma once

// Stand-in of a controller, kept to the operations the start-up and the VIP counter call.

#include "app/controller/AbstractController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SingleInstance.h"

#include <optional>
#include <string>

namespace brimble {

class InterstitialController : public AbstractController, public SingleInstance<InterstitialController> {
public:
    InterstitialController() = default;

    // Rebuilds the interstitial list for the new VIP state; counted.
    void onVipStatusChange() { ++vipStatusChanges; }
    int vipStatusChanges {0};
    // The end-of-game interstitial: none is built yet, so it closes at once; counted.
    void showInterstitial()
    {
        ++interstitialsShown;
        QuizController::userHasClosedInterstitial().dispatch();
    }
    int interstitialsShown {0};
    // A mastery level passed on a playlist, for the interstitials after the game; the last kept.
    void registerPlaylist(const std::string& genreName, const std::string& picUrl, int levelPassed)
    {
        registeredPlaylist = {genreName, picUrl, levelPassed};
    }
    struct RegisteredPlaylist {
        std::string genreName;
        std::string picUrl;
        int levelPassed {0};
    };
    std::optional<RegisteredPlaylist> registeredPlaylist;
};

} // namespace brimble
