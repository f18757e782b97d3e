#pragma once

#include "Database.h"
#include "Reply.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace devserver {

class App;

struct SocialError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The social network's state: its accounts (each on the device it is signed in on), their
// granted permissions, access tokens (kept as hashes), app requests, albums with their photos,
// wall posts and the deferred app links of devices. Every token it issues is also named for the
// platform, so that the platform's social login takes it.
class SocialNetwork {
public:
    explicit SocialNetwork(Database& database);

    struct Account {
        std::string id;
        nlohmann::ordered_json profile; // id, name, first_name, last_name, email; installed: false when not
        std::vector<std::string> permissions;
        std::vector<std::string> friends;
        std::vector<std::string> likes;
    };

    // A control call's account: seeds (or replaces) it and issues a token. {"facebookId", "accessToken"}.
    nlohmann::ordered_json seed(const nlohmann::json& body);
    std::optional<Account> account(const std::string& id);
    // The account that holds the token, none for an unknown one.
    std::optional<Account> holder(const std::string& token);
    // The account signed in on the device last.
    std::optional<Account> accountOfDevice(const std::string& device);
    // A new token of the account with its granted permissions widened by `granted`.
    std::string issueToken(const std::string& id, const std::vector<std::string>& granted);
    void grant(const std::string& id, const std::vector<std::string>& granted);

    // App requests sent to `to`.
    std::string addRequest(const std::string& to, const std::string& from, const std::string& message);
    std::vector<nlohmann::ordered_json> requestsTo(const std::string& to);
    bool deleteRequest(const std::string& to, const std::string& id);

    std::string addAlbum(const std::string& owner, const nlohmann::ordered_json& fields);
    bool albumOf(const std::string& owner, const std::string& albumId);
    std::string addPhoto(const std::string& owner, const std::string& albumId, const nlohmann::ordered_json& fields);
    std::string addPost(const std::string& owner, const std::string& target, const nlohmann::ordered_json& fields);

    void seedAppLink(const std::string& device, const std::string& url);
    // The device's deferred app link, given once.
    std::optional<std::string> takeAppLink(const std::string& device);

    // What a test reads back: the account with its albums, photos, posts and pending requests.
    nlohmann::ordered_json state(const std::string& id);

private:
    Database& _db;
};

// The control calls of the social network: `POST /social/users`, `GET /social/users/ID`,
// `POST /social/requests`, `POST /social/applinks`. None for any other path.
std::optional<Reply> socialControl(App& app, const httplib::Request& request, const std::string& body);

} // namespace devserver
