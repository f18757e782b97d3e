#pragma once

// Stand-in of the device's ad service, kept to the operations the start-up calls.

#include "ui/interstitials/AdManager.h"

namespace brimble {

class MobileAdManager : public AdManager {
public:
    MobileAdManager() = default;
};

} // namespace brimble
