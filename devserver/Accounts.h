#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace devserver {

class Database;

// A seeding call that cannot be taken as it stands.
struct AccountError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The platform's accounts, shared by the platform service (which issues the auth tokens) and the
// game service (which accepts them): a user id, a profile and one auth token each. Only a hash of
// the token is stored, so the state file never holds a usable token.
class Accounts {
public:
    struct User {
        std::string id;
        nlohmann::ordered_json profile; // username, firstName, lastName, email, facebookId, ...
    };

    explicit Accounts(Database& database);

    // Creates the account, or replaces the token and profile of the one with the same "userId".
    // Members: "userId" and "authToken" (each made up when absent) and the profile members
    // "username", "firstName", "lastName", "email", "facebookId", "gender", "birthdate",
    // "locale", "pictureUrl", all texts. Returns {"userId", "authToken"}. Throws AccountError for
    // anything else, or for a token another account holds.
    nlohmann::ordered_json seed(const nlohmann::json& body);

    // The account this token belongs to.
    std::optional<User> byToken(std::string_view token);

private:
    Database& _db;
};

} // namespace devserver
