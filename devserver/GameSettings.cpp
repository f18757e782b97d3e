/*
 * Keeps settings as text rows of one table and turns them into the types callers want. Getters
 * read through value() and setters write through setValue(); the list and message settings pass
 * through jsonValue() and setJsonValue(), which hold them as JSON text. A missing row means "never
 * set": the getter then supplies the default, which is not written to the table. Nothing is cached
 * here, so a getter queries the table at each call. compareVersions() stands apart and uses no
 * table.
 */
#include "GameSettings.h"

#include "Database.h"

#include <vector>

namespace devserver {

namespace {

// These texts are the primary keys of the rows. Changing one means that a value stored under the
// old text is no longer found and the setting reads as never set.
constexpr const char* MIN_CLIENT_VERSION = "minClientVersion";
constexpr const char* SCORE_VERSION = "scoreVersion";
constexpr const char* SCORE_PARAMS = "scoreParams";
constexpr const char* BOT_DELAY_MS = "botDelayMs";
constexpr const char* ACTIVATION_COST = "activationCost";
constexpr const char* INTERSTITIALS = "interstitials";
constexpr const char* ADVERTISED_PLAYLISTS = "advertisedPlaylists";
constexpr const char* NEW_PLAYLISTS = "newPlaylists";
constexpr const char* IN_GAME_MSG = "inGameMsg";

// Splits at the dots and keeps the leading digits of each part: "2.10b3" gives {2, 10}. A part
// without leading digits counts as 0, so an empty text gives {0}.
std::vector<unsigned long long> parts(std::string_view version)
{
    std::vector<unsigned long long> out;
    size_t start = 0;
    // The "<=" lets an empty last part through: "2." gives {2, 0}. After the last part start is
    // size + 1, which ends the loop.
    while (start <= version.size()) {
        size_t end = version.find('.', start);
        if (end == std::string_view::npos)
            end = version.size();
        unsigned long long number = 0;
        for (size_t i = start; i < end && version[i] >= '0' && version[i] <= '9'; ++i)
            number = number * 10 + static_cast<unsigned long long>(version[i] - '0');
        out.push_back(number);
        start = end + 1;
    }
    return out;
}

} // namespace

GameSettings::GameSettings(Database& database)
    : _db(database)
{
    _db.exec("CREATE TABLE IF NOT EXISTS game_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

// The key is the primary key, so there is at most one row. No row gives nullopt, which lets
// callers tell "never set" from a stored empty text.
std::optional<std::string> GameSettings::value(const char* key)
{
    auto rows = _db.query("SELECT value FROM game_settings WHERE key = ?", nlohmann::json::array({key}));
    if (rows.empty())
        return std::nullopt;
    return rows.front()["value"].get<std::string>();
}

// No value deletes the row, so the getter falls back to its default. Otherwise the upsert replaces
// the value of an existing key.
void GameSettings::setValue(const char* key, const std::optional<std::string>& value)
{
    if (!value) {
        _db.run("DELETE FROM game_settings WHERE key = ?", nlohmann::json::array({key}));
        return;
    }
    _db.run("INSERT INTO game_settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = "
            "excluded.value",
        nlohmann::json::array({key, *value}));
}

// The flag's name is itself the key. Only the exact text "true" reads as on; a missing row counts
// as on too.
bool GameSettings::activationFlag(const char* name)
{
    return value(name).value_or("true") == "true";
}

void GameSettings::setActivationFlag(const char* name, bool on)
{
    setValue(name, std::string(on ? "true" : "false"));
}

std::optional<std::string> GameSettings::minClientVersion()
{
    return value(MIN_CLIENT_VERSION);
}

void GameSettings::setMinClientVersion(const std::optional<std::string>& version)
{
    setValue(MIN_CLIENT_VERSION, version);
}

int64_t GameSettings::scoreVersion()
{
    auto text = value(SCORE_VERSION);
    return text ? std::stoll(*text) : 0;
}

// The non-throwing form of parse is used: text that is not JSON gives a discarded value, not an
// exception and not null.
nlohmann::json GameSettings::scoreParams()
{
    auto text = value(SCORE_PARAMS);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
}

void GameSettings::setScoreVersion(int64_t version)
{
    setValue(SCORE_VERSION, std::to_string(version));
}

void GameSettings::setScoreParams(const nlohmann::json& params)
{
    setValue(SCORE_PARAMS, params.is_null() ? std::nullopt : std::optional(params.dump()));
}

int64_t GameSettings::botDelayMs()
{
    auto text = value(BOT_DELAY_MS);
    return text ? std::stoll(*text) : DEFAULT_BOT_DELAY_MS;
}

void GameSettings::setBotDelayMs(int64_t delay)
{
    setValue(BOT_DELAY_MS, std::to_string(delay));
}

int64_t GameSettings::activationCost()
{
    auto text = value(ACTIVATION_COST);
    return text ? std::stoll(*text) : DEFAULT_ACTIVATION_COST;
}

void GameSettings::setActivationCost(int64_t cost)
{
    setValue(ACTIVATION_COST, std::to_string(cost));
}

nlohmann::json GameSettings::jsonValue(const char* key)
{
    auto text = value(key);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
}

// A JSON null is not stored as the text "null" but removes the row, so passing null restores the
// default.
void GameSettings::setJsonValue(const char* key, const nlohmann::json& value)
{
    setValue(key, value.is_null() ? std::nullopt : std::optional(value.dump()));
}

nlohmann::json GameSettings::defaultInterstitials()
{
    auto entry = [](const char* id, int period, int periodVip, int priority, int offset) {
        nlohmann::ordered_json e;
        e["id"] = id;
        e["period"] = period;
        e["periodVip"] = periodVip;
        e["priority"] = priority;
        e["offset"] = offset;
        e["params"] = nlohmann::json::object();
        return e;
    };
    // Built as ordered_json, then read back from its text as plain nlohmann::json, the type
    // returned.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back(entry("rateAppCustom", 8, 12, 30, 3));
    list.push_back(entry("conversationStarter", 5, 5, 20, 1));
    list.push_back(entry("buyPlaylist", 6, -1, 10, 2));
    list.push_back(entry("buyTriedNewPlaylist", 4, -1, 15, 0));
    list.push_back(entry("thankyou2", -1, 10, 5, 4));
    return nlohmann::json::parse(list.dump());
}

// Only null brings in the built-in entries. A stored empty list is not null and is returned as it
// is, so interstitials can be switched off altogether.
nlohmann::json GameSettings::interstitials()
{
    auto stored = jsonValue(INTERSTITIALS);
    return stored.is_null() ? defaultInterstitials() : stored;
}

void GameSettings::setInterstitials(const nlohmann::json& list)
{
    setJsonValue(INTERSTITIALS, list);
}

nlohmann::json GameSettings::advertisedPlaylists()
{
    return jsonValue(ADVERTISED_PLAYLISTS);
}

void GameSettings::setAdvertisedPlaylists(const nlohmann::json& ids)
{
    setJsonValue(ADVERTISED_PLAYLISTS, ids);
}

nlohmann::json GameSettings::newPlaylists()
{
    return jsonValue(NEW_PLAYLISTS);
}

void GameSettings::setNewPlaylists(const nlohmann::json& ids)
{
    setJsonValue(NEW_PLAYLISTS, ids);
}

nlohmann::json GameSettings::inGameMsg()
{
    return jsonValue(IN_GAME_MSG);
}

void GameSettings::setInGameMsg(const nlohmann::json& messages)
{
    setJsonValue(IN_GAME_MSG, messages);
}

int GameSettings::compareVersions(std::string_view a, std::string_view b)
{
    auto left = parts(a);
    auto right = parts(b);
    size_t count = std::max(left.size(), right.size());
    // Padding the shorter version with zeros lets the loop index both sides alike: "2.4" against
    // "2.4.1" becomes {2, 4, 0} against {2, 4, 1} and gives -1.
    left.resize(count, 0);
    right.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

} // namespace devserver
