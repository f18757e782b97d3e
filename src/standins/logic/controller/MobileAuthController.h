#pragma once

// Stand-in of the device sign-in controller, kept to what the feature popups call: the Facebook
// pairing, recorded with its tracking event and reference.

#include "logic/controller/SingleInstance.h"

#include <string>
#include <utility>
#include <vector>

namespace brimble {

class MobileAuthController : public SingleInstance<MobileAuthController> {
public:
    MobileAuthController() = default;

    // Starts pairing the account with Facebook; its result is not awaited by these callers.
    void pairWithFacebook(const std::string& trackingEvent, const std::string& trackingRef)
    {
        pairings.emplace_back(trackingEvent, trackingRef);
    }

    std::vector<std::pair<std::string, std::string>> pairings;
};

} // namespace brimble
