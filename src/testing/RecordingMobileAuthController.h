#pragma once

// A sign-in controller that only records the pairings the popups and settings screens ask for,
// and keeps each flow's future for the test to settle.

#include "logic/controller/MobileAuthController.h"

#include <string>
#include <utility>
#include <vector>

namespace brimble::testing {

class RecordingMobileAuthController : public MobileAuthController {
public:
    FuturePtr<rt::Value> pairWithFacebook(const std::string& trackingEvent, const std::string& trackingRef) override
    {
        pairings.emplace_back(trackingEvent, trackingRef);
        lastFacebookPairing = TriggerFuture<rt::Value>::create();
        return lastFacebookPairing;
    }
    FuturePtr<rt::Value> pairEmail(const std::string& email) override
    {
        emailPairings.push_back(email);
        lastEmailPairing = TriggerFuture<rt::Value>::create();
        return lastEmailPairing;
    }

    std::vector<std::pair<std::string, std::string>> pairings;
    std::shared_ptr<TriggerFuture<rt::Value>> lastFacebookPairing;
    std::vector<std::string> emailPairings;
    std::shared_ptr<TriggerFuture<rt::Value>> lastEmailPairing;
};

} // namespace brimble::testing
