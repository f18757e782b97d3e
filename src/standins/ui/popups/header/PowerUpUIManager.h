#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

namespace brimble {

class PowerUpUIManager : public HeaderCounterManager<PowerUpUIManager> {
public:
    static void setPowerupAmount(int value) { push(value); }
    static int powerupAmount() { return value(); }
};

} // namespace brimble
