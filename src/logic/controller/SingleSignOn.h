#pragma once

// Single sign-on with an account the device remembers, and the welcome-back choice among the
// remembered accounts.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>

namespace brim {
class BrimPotentialAccount;
}

namespace brimble {

class MobileAuthController;

class SingleSignOn {
public:
    // The other ways in are asked for through the sign-in's operations, so that a test's stand-in
    // for one of them is heard.
    explicit SingleSignOn(MobileAuthController& auth);

    FuturePtr<rt::Value> logIn(const std::shared_ptr<brim::BrimPotentialAccount>& account);
    // Signs in with the account's social-network identity or its token when it can; otherwise, or
    // when the token fails, opens the log-in with its address, or the welcome without one.
    void logInWithPotentialAccount(const std::shared_ptr<brim::BrimPotentialAccount>& account);
    // Only tracked and logged: a failed token shows nothing.
    bool handleLogInError(const std::string& error);

private:
    MobileAuthController& _auth;
};

} // namespace brimble
