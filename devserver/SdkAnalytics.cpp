#include "SdkAnalytics.h"

#include "Database.h"

#include <array>
#include <string_view>

namespace devserver {

namespace {

constexpr std::array<std::string_view, 11> KINDS {"session", "event", "timedEvent", "endTimedEvent", "error", "userId",
    "age", "gender", "appVersion", "crashReporting", "sendOnPause"};

bool knownKind(const std::string& kind)
{
    for (auto known : KINDS) {
        if (kind == known)
            return true;
    }
    return false;
}

constexpr size_t MAX_NAME_BYTES = 255;
constexpr size_t MAX_VALUE_BYTES = 64 * 1024;

} // namespace

SdkAnalytics::SdkAnalytics(Database& database)
    : _db(database)
{
    _db.exec("CREATE TABLE IF NOT EXISTS sdk_records (seq INTEGER PRIMARY KEY AUTOINCREMENT, api_key TEXT NOT NULL, "
             "kind TEXT NOT NULL, name TEXT NOT NULL, parameters TEXT)");
}

int64_t SdkAnalytics::store(const nlohmann::json& batch)
{
    if (!batch.is_object())
        throw SdkAnalyticsError("the batch must be a JSON object");
    auto key = batch.find("key");
    if (key == batch.end() || !key->is_string() || key->get<std::string>().empty())
        throw SdkAnalyticsError("the batch has no key");
    // An app's key is a short token; it is kept with every record, so a long one is refused whole.
    if (key->get_ref<const std::string&>().size() > MAX_NAME_BYTES)
        throw SdkAnalyticsError("the key is longer than " + std::to_string(MAX_NAME_BYTES) + " bytes");
    auto records = batch.find("records");
    if (records == batch.end() || !records->is_array())
        throw SdkAnalyticsError("\"records\" must be an array");
    // Checked whole before anything is stored, so a bad record keeps the batch out.
    for (size_t i = 0; i < records->size(); ++i) {
        const auto& record = (*records)[i];
        std::string where = "record " + std::to_string(i) + ": ";
        if (!record.is_object())
            throw SdkAnalyticsError(where + "not an object");
        if (!record.contains("kind") || !record["kind"].is_string() || !knownKind(record["kind"]))
            throw SdkAnalyticsError(where + "unknown \"kind\"");
        if (!record.contains("name") || !record["name"].is_string())
            throw SdkAnalyticsError(where + "\"name\" must be a text");
        // An event's name is at most what the SDK sends (255 bytes); its parameters are texts.
        if (record["name"].get_ref<const std::string&>().size() > MAX_NAME_BYTES)
            throw SdkAnalyticsError(where + "\"name\" is longer than " + std::to_string(MAX_NAME_BYTES) + " bytes");
        if (record.contains("parameters")) {
            const auto& parameters = record["parameters"];
            if (!parameters.is_object())
                throw SdkAnalyticsError(where + "\"parameters\" must be an object");
            for (const auto& [name, value] : parameters.items()) {
                if (!value.is_string())
                    throw SdkAnalyticsError(where + "parameter \"" + name + "\" must be a text");
                if (name.size() > MAX_NAME_BYTES || value.get_ref<const std::string&>().size() > MAX_VALUE_BYTES)
                    throw SdkAnalyticsError(where + "parameter \"" + name.substr(0, MAX_NAME_BYTES) + "\" is too long");
            }
        }
    }
    for (const auto& record : *records) {
        nlohmann::json parameters
            = record.contains("parameters") ? nlohmann::json(record["parameters"].dump()) : nlohmann::json(nullptr);
        _db.run("INSERT INTO sdk_records (api_key, kind, name, parameters) VALUES (?, ?, ?, ?)",
            nlohmann::json::array({*key, record["kind"], record["name"], parameters}));
    }
    return static_cast<int64_t>(records->size());
}

nlohmann::ordered_json SdkAnalytics::list(const std::string& kind)
{
    auto rows = kind.empty()
        ? _db.query("SELECT api_key, kind, name, parameters FROM sdk_records ORDER BY seq")
        : _db.query("SELECT api_key, kind, name, parameters FROM sdk_records WHERE kind = ? ORDER BY seq",
            nlohmann::json::array({kind}));
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (auto& row : rows) {
        nlohmann::ordered_json record;
        record["key"] = row["api_key"];
        record["kind"] = row["kind"];
        record["name"] = row["name"];
        if (row["parameters"].is_string())
            record["parameters"] = nlohmann::ordered_json::parse(row["parameters"].get<std::string>());
        records.push_back(std::move(record));
    }
    nlohmann::ordered_json body;
    body["records"] = std::move(records);
    return body;
}

} // namespace devserver
