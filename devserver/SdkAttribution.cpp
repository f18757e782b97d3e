/*
 * Registers one POST route that checks its form fields in turn, the key first, then the store
 * number and the platform, and answers 400 at the first that fails, so a refused tracking stores
 * nothing. An accepted one creates the table if needed and adds a row; repeats are not merged, and
 * the key goes in only as its fingerprint.
 */
#include "SdkAttribution.h"

#include "App.h"
#include "Call.h"
#include "Database.h"
#include "RequestLog.h"
#include "Service.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace devserver {

namespace {

bool allOf(const std::string& text, int (*kind)(int))
{
    // Empty text fails, so a missing field, read as an empty string, is refused too. The cast
    // keeps the argument in the range the ctype functions accept where char is signed.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [kind](char c) { return kind(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

void installSdkAttribution(Service& service)
{
    service.routes().add("POST", "/attribution/track", [](Call& call) {
        const std::string key = call.param("devKey").value_or("");
        const std::string appId = call.param("appId").value_or("");
        const std::string platform = call.param("platform").value_or("");
        // Stays optional: when it is absent the row takes a null, which this column allows.
        const auto appUserId = call.param("appUserId");
        // The service issues developer keys of 22 letters and digits.
        if (key.size() != 22 || !allOf(key, std::isalnum))
            return Reply::error(400, "devKey must be 22 letters and digits");
        if (!allOf(appId, std::isdigit))
            return Reply::error(400, "appId must be the store application number");
        if (platform != "ios" && platform != "android")
            return Reply::error(400, "platform must be ios or android");
        Database& db = call.app.database();
        db.exec("CREATE TABLE IF NOT EXISTS attribution_tracks (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                "key_fingerprint TEXT NOT NULL, app_id TEXT NOT NULL, platform TEXT NOT NULL, app_user_id TEXT)");
        db.run("INSERT INTO attribution_tracks (key_fingerprint, app_id, platform, app_user_id) VALUES (?, ?, ?, ?)",
            nlohmann::json::array({secretFingerprint(key), appId, platform,
                appUserId ? nlohmann::json(*appUserId) : nlohmann::json(nullptr)}));
        nlohmann::ordered_json body;
        body["tracked"] = true;
        return Reply::json(body);
    });
}

} // namespace devserver
