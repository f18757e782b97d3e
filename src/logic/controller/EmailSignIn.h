#pragma once

// Signing in by e-mail: the log-in, the sign-up, pairing an address with the account, the password
// reset and the validation mail, with the address check and its confirmation that they share.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <string>

namespace brimble {

class MobileAuthController;

class EmailSignIn {
public:
    // The steps and the other ways in are asked for through the sign-in's operations, so that a
    // test's stand-in for one of them is heard.
    explicit EmailSignIn(MobileAuthController& auth);

    FuturePtr<rt::Value> logIn(const std::string& email, const std::string& password);
    FuturePtr<rt::Value> signUp(const std::string& email, const std::string& username);
    FuturePtr<rt::Value> pair(const std::string& email);
    FuturePtr<rt::Value> resetPassword(const std::string& email);

    // The address as the platform spells it back; an address taken by the player's own account
    // passes, one taken by another fails with "USER_ALREADY_EXISTS".
    FuturePtr<rt::Value> validate(const std::string& email, bool checkAvailability);
    // Succeeds with the address the player confirmed; fails when there is no popup to ask with.
    FuturePtr<rt::Value> confirm(const std::string& email);
    // An address already linked to the account counts as paired.
    FuturePtr<rt::Value> pairAddress(const std::string& email);
    FuturePtr<rt::Value> sendValidationEmail(const std::string& email, bool welcome);

    // True when the code was the flow's own and something was shown for it.
    bool handleLogInError(const std::string& email, const std::string& error);
    bool handleSignUpError(const std::string& error);
    bool handleResetPasswordError(const std::string& error);
    bool handlePairError(const std::string& error);

private:
    MobileAuthController& _auth;
};

} // namespace brimble
