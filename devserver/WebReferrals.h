#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace devserver {

class Database;

struct WebReferralError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Referral links of the web service: "/referral/{code}" redirects to the code's location, which
// may be another referral, a store page or anywhere; a code seeded without location answers a
// redirect that has no Location.
class WebReferrals {
public:
    explicit WebReferrals(Database& database);

    // {"code": text of letters, digits, "-" and "_", "location": URL text or null}; replaces a
    // code seeded before.
    void seed(const nlohmann::json& referral);
    struct Hop {
        std::optional<std::string> location;
    };
    // None for an unknown code.
    std::optional<Hop> find(const std::string& code);

private:
    Database& _db;
};

} // namespace devserver
