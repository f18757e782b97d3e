#pragma once

// The census's judge of a tap: what a tap made a player see or made leave the game, beyond what
// the same showing does left alone for as long. A screen that moves by itself (an animation, a
// countdown), the game's timed traffic (the tracking batch, the refresh, the pictures) and the
// click every button sounds show nothing of what a tap did.

#include "runtime/geom/Rectangle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class Loop;
class MovieClip;
class Stage;
} // namespace rt

namespace brimble::testing {

// A request a local server received.
struct CensusRequest {
    std::string service;
    std::string method;
    std::string path;
};

// One stretch of loop time on a fresh showing, left alone or from a tap on.
struct CensusWindow {
    // The frame as the stretch began, and frames through it, the last at its end.
    std::shared_ptr<rt::BitmapData> first;
    std::vector<std::shared_ptr<rt::BitmapData>> later;
    std::string topBefore;
    std::string topAfter;
    std::vector<CensusRequest> requests; // received during the stretch
    int sounds {0}; // started during the stretch, a button's click left aside
    int handed {0}; // pages, mails and messages handed to the phone's apps
    bool focusTaken {false}; // a field took the typing
};

// The requests the game sends on its own clock, whoever taps: the tracking batch, the platform's
// refresh, the analytics and the other device services', the real-time channel's polls, and
// pictures.
bool timedTraffic(const CensusRequest& request);

// What the tap of `tapped` caused that `untouched` (the same showing, left alone as long) did not:
// another screen or popup on top, pixels of `judged` (the tapped control and its page, in stage
// units) that changed where the untouched showing stayed still, a request of its own, a sound, a
// page handed to the phone, a field taking the typing. Empty when nothing.
std::string tapOutcome(
    const CensusWindow& untouched, const CensusWindow& tapped, const rt::Rectangle& judged, double stageWidth);

// What of it opened something to be judged as a showing of its own: another screen or popup on
// top, or a change of the page as large as a tab, a panel or a list (a tenth of a phone's page),
// where the untouched showing stood still. Empty when nothing.
std::string tapOpens(
    const CensusWindow& untouched, const CensusWindow& tapped, const rt::Rectangle& judged, double stageWidth);

// What of a showing's entrance still runs, looked at once a frame: the tweens and timelines of the
// game's two tween engines, the timeouts of a few seconds (a button that comes a moment later, a
// tooltip; the phone's own halves' left aside), the art's clips playing on towards an end, and a
// tap block. What runs for good is no
// entrance and runs on: intervals, timers without an end, and a clip once it went back to an
// earlier frame (a spinner, a looping carousel).
class CensusEntrance {
public:
    // A timeout set for longer waits for something else: a request's time-out, the tracking batch.
    static constexpr double LONGEST_TIMEOUT_MS = 4000;
    // How long nothing may run before the showing counts as standing: a reply, a frame script or
    // a screen's own frame handler may start the next part of an entrance a few frames after the
    // last one ended (the result's marks drop one by one, two frames apart).
    static constexpr double STILL_MS = 400;
    // How often the picture is drawn to see whether it still changes, and how long it may change
    // once nothing else runs before the motion counts as endless.
    static constexpr double LOOK_EVERY_MS = 130;
    static constexpr double MOTION_LIMIT_MS = 3000;

    // What runs now, one line each.
    std::vector<std::string> running(const rt::Stage& stage, const rt::Loop& loop);

private:
    struct Seen {
        std::weak_ptr<const void> clip;
        int frame {0};
        bool loops {false};
    };
    std::map<const rt::MovieClip*, Seen> _clips;
};

// Runs `stepFrame` (one frame of the game's loop) until the showing stands: nothing of the entrance
// has run for STILL_MS, and the pictures `frame` draws every so often have not changed for as long
// (a screen's own frame handler counting a score up, dropping marks one by one). Motion that goes
// on for MOTION_LIMIT_MS after the rest has ended runs for good (a spinner turning by its own
// frame handler) and is left running. Empty once it stands; what still ran, when `limitMs` of
// loop time passed first.
std::vector<std::string> awaitEntrance(const rt::Stage& stage, const rt::Loop& loop,
    const std::function<void()>& stepFrame, const std::function<std::shared_ptr<rt::BitmapData>()>& frame,
    double limitMs);

} // namespace brimble::testing
