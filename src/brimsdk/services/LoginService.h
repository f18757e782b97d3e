#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {

class BrimMe;
class BrimPotentialAccount;

// The door into a platform account: e-mail, social-network and single sign-on logins, e-mail,
// social-network and guest creations, all ending in one reply with the signed-in user's data;
// the logout that purges every local platform state; the accounts this device used before.
// Reached through Brim; only one instance exists.
class LoginService {
public:
    using MePtr = std::shared_ptr<BrimMe>;
    using PotentialAccountPtr = std::shared_ptr<BrimPotentialAccount>;
    using PotentialAccounts = std::vector<PotentialAccountPtr>;

    static constexpr std::string_view LOGIN_METHOD_EMAIL = "email";
    static constexpr std::string_view LOGIN_METHOD_SSO = "sso";
    static constexpr std::string_view LOGIN_METHOD_FACEBOOK = "facebook";
    static constexpr std::string_view LOGIN_METHOD_ANONYMOUS = "anonymous";

    static LoginService& instance();
    // Throws "LoginService should only be accessed via Brim.loginService" when the instance exists already.
    LoginService();
    LoginService(const LoginService&) = delete;
    LoginService& operator=(const LoginService&) = delete;

    const ModelSignalPtr addedPotentialAccount;
    const ModelSignalPtr updatedPotentialAccount;
    const ModelSignalPtr changedPotentialAccount;
    const std::shared_ptr<brimble::Signal<>> loggingIn;
    const std::shared_ptr<brimble::Signal<MePtr>> loggedIn;
    const std::shared_ptr<brimble::Signal<>> loggingOut;
    // After the logout request's answer, or at once when nobody was signed in.
    const std::shared_ptr<brimble::Signal<>> loggedOut;

    // Each completes with the signed-in user's record (a BrimMe in the value).
    brimble::FuturePtr<rt::Value> logInWithEmail(const std::string& email, const std::string& password);
    brimble::FuturePtr<rt::Value> loginWithSSO(const PotentialAccountPtr& account);
    brimble::FuturePtr<rt::Value> loginWithFacebook(const std::optional<std::string>& emailToPair = std::nullopt,
        const std::optional<std::string>& expectedAccountId = std::nullopt);
    brimble::FuturePtr<rt::Value> createUserAsAnonymous();
    brimble::FuturePtr<rt::Value> createUserWithFacebook();
    brimble::FuturePtr<rt::Value> createUserWithEmail(const std::string& email);

    // Once the library is configured: succeeds (null) when somebody is signed in, fails (null)
    // otherwise, also when the configuration failed.
    brimble::FuturePtr<rt::Value> isUserLoggedIn();
    // Every local platform state is gone when it returns; completes with the id of the user who
    // was signed in (null when nobody was), or fails with the logout request's error.
    brimble::FuturePtr<rt::Value> logOut();

    // The keychain's account and the platform's accounts of this device, all those held, most
    // recent first (a list of BrimPotentialAccount in the value).
    brimble::FuturePtr<rt::Value> getPotentialAccounts();
    PotentialAccounts getCachedPotentialAccounts(bool sortByLastConnectionTime = true) const;
    // Null without "userId".
    PotentialAccountPtr processPotentialAccountData(const rt::Value& acctData);

    // Most recent first; accounts without a time after those with one, in their given order.
    static void sortByLastConnectionTime(PotentialAccounts& accounts);

    static void resetForTesting();

private:
    brimble::FuturePtr<rt::Value> _login(const std::string& path, const rt::Value& params, std::string_view method);
    brimble::FuturePtr<rt::Value> _loggedIn(const rt::Value& reply, std::string_view method);
    void _readCredentials(const std::optional<std::string>& text, rt::Value& params);
};

} // namespace brim
