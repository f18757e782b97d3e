/*
 * Stores referral codes and their optional targets in a database table, so objects built on the
 * same database share them. Seeding checks the whole body before its single write, so a refused
 * body changes nothing.
 */
#include "WebReferrals.h"

#include "Database.h"

#include <cctype>

namespace devserver {

WebReferrals::WebReferrals(Database& database)
    : _db(database)
{
    // The referral route builds a new object for each request, so this must tolerate an existing
    // table.
    _db.exec("CREATE TABLE IF NOT EXISTS web_referrals (code TEXT PRIMARY KEY, location TEXT)");
}

void WebReferrals::seed(const nlohmann::json& referral)
{
    if (!referral.is_object())
        throw WebReferralError("the body must be a JSON object");
    auto code = referral.find("code");
    if (code == referral.end() || !code->is_string() || code->get<std::string>().empty())
        throw WebReferralError("\"code\" must be a non-empty text");
    // Unsigned, because std::isalnum is undefined for negative char values.
    for (unsigned char c : code->get<std::string>()) {
        if (!std::isalnum(c) && c != '-' && c != '_')
            throw WebReferralError("\"code\" holds only letters, digits, \"-\" and \"_\"");
    }
    auto location = referral.find("location");
    nlohmann::json where = nullptr;
    if (location != referral.end() && !location->is_null()) {
        if (!location->is_string() || location->get<std::string>().empty())
            throw WebReferralError("\"location\" must be a URL text or null");
        where = *location;
    }
    // Seeding a known code again without a location clears the one it had.
    _db.run("INSERT INTO web_referrals (code, location) VALUES (?, ?) ON CONFLICT (code) DO UPDATE SET location = "
            "excluded.location",
        nlohmann::json::array({*code, where}));
}

std::optional<WebReferrals::Hop> WebReferrals::find(const std::string& code)
{
    auto rows = _db.query("SELECT location FROM web_referrals WHERE code = ?", nlohmann::json::array({code}));
    if (rows.empty())
        return std::nullopt;
    // An empty Hop means a known code without a target (302), unlike nullopt (404).
    Hop hop;
    if (rows.front()["location"].is_string())
        hop.location = rows.front()["location"].get<std::string>();
    return hop;
}

} // namespace devserver
