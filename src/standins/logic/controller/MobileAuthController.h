#pragma once

// Stand-in of the device sign-in controller, kept to what the feature popups call: the Facebook
// pairing, recorded with its tracking event and reference, and the e-mail pairing of the account
// settings, recorded with its address.

#include "async/TriggerFuture.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace brimble {

class MobileAuthController : public SingleInstance<MobileAuthController> {
public:
    MobileAuthController() = default;

    // Starts pairing the account with Facebook; the flow's future is kept for a test to settle.
    FuturePtr<rt::Value> pairWithFacebook(const std::string& trackingEvent, const std::string& trackingRef)
    {
        pairings.emplace_back(trackingEvent, trackingRef);
        lastFacebookPairing = TriggerFuture<rt::Value>::create();
        return lastFacebookPairing;
    }
    std::shared_ptr<TriggerFuture<rt::Value>> lastFacebookPairing;

    std::vector<std::pair<std::string, std::string>> pairings;

    // Starts pairing the address with the account; the flow's future is kept for the caller's
    // test to settle.
    FuturePtr<rt::Value> pairEmail(const std::string& email)
    {
        emailPairings.push_back(email);
        lastEmailPairing = TriggerFuture<rt::Value>::create();
        return lastEmailPairing;
    }
    std::vector<std::string> emailPairings;
    std::shared_ptr<TriggerFuture<rt::Value>> lastEmailPairing;
};

} // namespace brimble
