/*
 * Ends a screen through one flag that both ways out share: whichever of close() and release() runs
 * first decides how the screen ends, and a later call finds the flag set and changes nothing.
 */
#include "ui/interstitials/InterstitialHandBack.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/controller/QuizController.h"
#include "runtime/display/DisplayObject.h"

namespace brimble {

bool InterstitialHandBack::flowIsWaiting()
{
    return QuizController::userHasClosedInterstitial().numListeners() > 0;
}

bool InterstitialHandBack::close(bool displayDummyLoadingScreen, const rt::DisplayObject* screen)
{
    if (_handedBack)
        return false;
    // Set before the announcement, so that a listener which discards the screen during the
    // dispatch finds it already handed back.
    _handedBack = true;
    if (flowIsWaiting()) {
        if (QuizController* quiz = QuizController::instance())
            quiz->closeInterstitial(displayDummyLoadingScreen);
        else
            QuizController::userHasClosedInterstitial().dispatch();
        return true;
    }
    // Opened on its own: back to where the player came from, or home when there is no way back.
    IGame* game = IGame::instance();
    if (!game)
        return true;
    if (const auto& screens = game->screenManager())
        screens->showPreviousScreen();
    // Still being on the stage is the sign that going back changed nothing; with a null screen,
    // only a missing screen manager leads home.
    if (!game->screenManager() || (screen && screen->stage()))
        game->showMainScreen();
    return true;
}

void InterstitialHandBack::release()
{
    if (_handedBack)
        return;
    _handedBack = true;
    QuizController::releaseInterstitialWait();
}

} // namespace brimble
