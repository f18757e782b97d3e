#pragma once

// Signing in through the social network: the log-in, the sign-up and the pairing of an account with
// it, with the publish permissions they may ask for.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <string>

namespace brimble {

class MobileAuthController;

class FacebookSignIn {
public:
    // A retried log-in, the failure mapping and the steps go through the sign-in's operations, so
    // that a test's stand-in for one of them is heard.
    explicit FacebookSignIn(MobileAuthController& auth);

    FuturePtr<rt::Value> logIn();
    FuturePtr<rt::Value> signUp();
    FuturePtr<rt::Value> pair(const std::string& trackingEvent, const std::string& trackingRef);
    // Succeeds without asking when the condition is off or there is no session.
    FuturePtr<rt::Value> askPublishPermissions(bool condition);

    // An account linked elsewhere asks whether to switch to it; other outcomes pass unchanged.
    FuturePtr<rt::Value> handlePairError(const Either<Failure, rt::Value>& result);
    // True when the code was the log-in's own and something was shown for it.
    bool handleLogInError(const std::string& error);

private:
    MobileAuthController& _auth;
};

} // namespace brimble
