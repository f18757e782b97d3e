#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class Database;

// A seeding call that cannot be taken as it stands.
struct AccountError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The platform's accounts, shared by the platform service (which issues the auth tokens) and the
// game service (which accepts them): a user id, a profile, confirmed and pending e-mail addresses,
// a password and any number of auth tokens, each issued for one app. Only hashes of the tokens
// are stored, and the password only as a salted PBKDF2 of the hash the client sent, so the state
// file holds nothing usable.
class Accounts {
public:
    struct User {
        std::string id;
        nlohmann::ordered_json profile; // username, firstName, lastName, email, facebookId, ...
        std::vector<std::string> emails; // confirmed
        std::vector<std::string> pendingEmails;
        bool canEditUsername {true};
        bool hasPassword {false};
        std::string appId; // the app the token of the lookup was issued for
    };

    // The most addresses, confirmed and pending, of one account.
    static constexpr size_t MAX_EMAILS = 5;

    explicit Accounts(Database& database);

    // Creates the account, or replaces the profile of the one with the same "userId" and its token
    // for the app. Members: "userId" and "authToken" (each made up when absent), "appId" (the
    // token's app, "Brimble" when absent), "passwordHash", "emails" and "pendingEmails" (lists of
    // texts), "canEditUsername" (a boolean) and the profile members "username", "firstName",
    // "lastName", "email", "facebookId", "gender", "birthdate", "locale", "pictureUrl", all texts.
    // Returns {"userId", "authToken"}. Throws AccountError for anything else, or for a token
    // another account holds.
    nlohmann::ordered_json seed(const nlohmann::json& body);

    // The account this token belongs to.
    std::optional<User> byToken(std::string_view token);
    std::optional<User> byId(const std::string& id);
    // The id of the account whose user name (or confirmed address) this is.
    std::optional<std::string> holderOfUsername(const std::string& username);
    std::optional<std::string> holderOfEmail(const std::string& email);

    // The account with this address still waiting for its confirmation.
    std::optional<std::string> holderOfPendingEmail(const std::string& email);
    std::optional<std::string> holderOfFacebookId(const std::string& facebookId);
    // The apps the account holds tokens for, in name order.
    std::vector<std::string> appIdsOf(const std::string& userId);

    // Failed e-mail logins of an address, counted between two times (ms); a success forgets them.
    int loginFailuresBetween(const std::string& email, int64_t sinceMs, int64_t untilMs);
    void recordLoginFailure(const std::string& email, int64_t ms);
    void clearLoginFailures(const std::string& email);
    // Forgets the failures of every address, confirmed or pending, of the account.
    void clearLoginFailuresOfAccount(const std::string& id);

    // A new token for the account and app; returns it.
    std::string issueToken(const std::string& userId, const std::string& appId);
    void revokeToken(std::string_view token);

    void updateProfile(const std::string& id, const nlohmann::ordered_json& profile);
    void setPassword(const std::string& id, const std::string& receivedHash);
    bool checkPassword(const std::string& id, const std::string& receivedHash);
    void addPendingEmail(const std::string& id, const std::string& email);
    // Moves a pending address to the confirmed ones (as the link of the confirmation mail would);
    // false when the account has no such pending address.
    bool confirmEmail(const std::string& id, const std::string& email);
    void setFacebookId(const std::string& id, const std::string& facebookId);

    // Social-network access tokens the local social network would accept, named by control calls.
    void nameFacebookToken(const std::string& fbToken, const std::string& facebookId);
    std::optional<std::string> facebookIdOfToken(std::string_view fbToken);

private:
    void saveLists(const User& user);
    Database& _db;
};

} // namespace devserver
