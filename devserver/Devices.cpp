/*
 * Keeps a table of which account was seen on which device, and by which method. Device ids are
 * first turned into keys of the form "kind:value"; the same keys are then used to write sightings
 * and to look accounts up, so both sides have to build them with the helpers here.
 */
#include "Devices.h"

#include "Database.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace devserver {

Devices::Devices(Database& database)
    : _db(database)
{
    // The primary key spans device, account and method, and the upsert in record() names the same
    // three columns as its conflict target; change them together.
    _db.exec("CREATE TABLE IF NOT EXISTS platform_devices (device_key TEXT NOT NULL, user_id TEXT NOT NULL, "
             "method TEXT NOT NULL, last_ms INTEGER NOT NULL, PRIMARY KEY (device_key, user_id, method))");
}

std::vector<std::string> Devices::keysOf(const nlohmann::json& deviceIds)
{
    std::vector<std::string> keys;
    if (!deviceIds.is_object())
        return keys;
    for (const auto& [name, value] : deviceIds.items()) {
        // Lower-casing makes both spellings meet: "IDFA" with value "A1" and "idfa" with "A1" give
        // the key "idfa:A1". An empty value is skipped, as it would tie unrelated devices
        // together.
        std::string kind = name;
        std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
        if ((kind != "idfa" && kind != "idfv" && kind != "id") || !value.is_string()
            || value.get<std::string>().empty())
            continue;
        keys.push_back(kind + ":" + value.get<std::string>());
    }
    return keys;
}

std::string Devices::keyOfDeviceId(const std::string& deviceId)
{
    return "id:" + deviceId;
}

void Devices::record(
    const std::vector<std::string>& keys, const std::string& userId, const std::string& method, int64_t ms)
{
    for (const auto& key : keys) {
        _db.run("INSERT INTO platform_devices (device_key, user_id, method, last_ms) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (device_key, user_id, method) DO UPDATE SET last_ms = excluded.last_ms",
            nlohmann::json::array({key, userId, method, ms}));
    }
}

std::vector<Devices::Sighting> Devices::accountsOf(const std::vector<std::string>& keys)
{
    std::map<std::string, Sighting> byUser;
    for (const auto& key : keys) {
        auto rows = _db.query(
            "SELECT user_id, method, last_ms FROM platform_devices WHERE device_key = ?", nlohmann::json::array({key}));
        for (auto& row : rows) {
            // The first row of an account creates its entry with lastMs 0; rows from other keys or
            // methods merge into it, so times 100 and 250 leave 250.
            Sighting& s = byUser[row["user_id"].get<std::string>()];
            s.userId = row["user_id"].get<std::string>();
            s.lastMs = std::max(s.lastMs, row["last_ms"].get<int64_t>());
            std::string method = row["method"].get<std::string>();
            if (std::find(s.methods.begin(), s.methods.end(), method) == s.methods.end())
                s.methods.push_back(method);
        }
    }
    std::vector<Sighting> out;
    for (auto& [id, s] : byUser)
        out.push_back(std::move(s));
    // The map yields accounts by user id, hence this sort. Accounts with equal times come in no
    // defined order.
    std::sort(out.begin(), out.end(), [](const Sighting& a, const Sighting& b) { return a.lastMs > b.lastMs; });
    return out;
}

} // namespace devserver
