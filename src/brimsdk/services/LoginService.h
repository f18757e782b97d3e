#pragma once

#include "async/Future.h"

namespace brim {

// Reached through Brim; only one instance exists. Until the account services arrive it offers the
// sign-in state and the logout the start-up needs.
class LoginService {
public:
    static LoginService& instance();
    // Throws "LoginService should only be accessed via Brim.loginService" when the instance exists already.
    LoginService();
    LoginService(const LoginService&) = delete;
    LoginService& operator=(const LoginService&) = delete;

    // Once the library is configured: succeeds with the signed-in user when there is one, fails
    // otherwise (also when the library is not configured).
    brimble::FuturePtr<rt::Value> isUserLoggedIn();
    // Forgets the single sign-on credentials and the signed-in user's local data; complete at once.
    brimble::FuturePtr<rt::Value> logOut();
    // The accounts this device can sign in with; none are looked up yet, so it succeeds at once.
    brimble::FuturePtr<rt::Value> getPotentialAccounts();

    static void resetForTesting();
};

} // namespace brim
