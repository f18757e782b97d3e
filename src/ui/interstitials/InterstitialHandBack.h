#pragma once

namespace rt {
class DisplayObject;
}

namespace brimble {

// How a screen between games ends. The challenge flow that showed it waits for one close
// announcement (a listener on QuizController::userHasClosedInterstitial); every way out of the
// screen goes through here, so that the flow hears of it exactly once, and a screen shown with no
// flow waiting (opened on its own) goes back instead of announcing into the void.
class InterstitialHandBack {
public:
    // Whether the challenge flow is waiting for an interstitial to end.
    static bool flowIsWaiting();

    // The first call announces the close (or, with nothing waiting, shows the previous screen or
    // the home screen, when `screen` is still shown after that); later calls do nothing. Returns
    // whether this call handed back.
    bool close(bool displayDummyLoadingScreen = false, const rt::DisplayObject* screen = nullptr);
    // The screen is being left for somewhere else (home, sign-up, shop, a game) without an
    // announcement: the waiting flow is let go in place, so that it does not move the player again
    // later. Nothing once handed back.
    void release();
    bool handedBack() const { return _handedBack; }

private:
    bool _handedBack {false};
};

} // namespace brimble
