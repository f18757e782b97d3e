#pragma once

#include <string>

namespace brimble {

// The way into the outside offer wall where free coins are earned, shared by the coins tab and the
// coin sheet: hands the player's id to the connected offer-wall service and opens its offers, or,
// where the service is unavailable (the desktop), says so in a one-button popup.
class OfferWall {
public:
    OfferWall() = delete;
    // Whether the offer wall opened; the tracking event is the caller's.
    static bool open();
};

} // namespace brimble
