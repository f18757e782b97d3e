#pragma once

// The guest account: trying the game without an account, and turning the guest into an account by
// e-mail or through the social network.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <string>

namespace brimble {

class MobileAuthController;

class GuestSignIn {
public:
    // The acceptance, the e-mail steps and the pairing go through the sign-in's operations, so that
    // a test's stand-in for one of them is heard.
    explicit GuestSignIn(MobileAuthController& auth);

    // Asks for the terms first; a refused or unanswered acceptance ends it without a word.
    FuturePtr<rt::Value> tryGame();
    FuturePtr<rt::Value> signUpByEmail(const std::string& email, const std::string& username);
    FuturePtr<rt::Value> pairWithFacebook();
    void deleteTrialFlagAndGoToMainScreen();

private:
    MobileAuthController& _auth;
};

} // namespace brimble
