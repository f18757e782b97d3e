#pragma once

// Stand-in of the front-end interstitial table, kept to the operations the start-up calls.

#include "ui/interstitials/Interstitial.h"

#include <memory>
#include <vector>

namespace brimble {

class InterstitialsDefinition {
public:
    InterstitialsDefinition() = delete;

    // The front-end interstitial definitions; none until the interstitial screens exist.
    static std::vector<std::shared_ptr<Interstitial>> getInterstitials() { return {}; }
};

} // namespace brimble
