#pragma once

// The census's judge of a tap: what a tap made a player see or made leave the game, beyond what
// the same showing does left alone for as long. A screen that moves by itself (an animation, a
// countdown), the game's timed traffic (the tracking batch, the refresh, the pictures) and the
// click every button sounds show nothing of what a tap did.

#include "runtime/geom/Rectangle.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
}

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

} // namespace brimble::testing
