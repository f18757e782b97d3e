#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devserver {

class Database;

// What the game service is told to do by tests and launchers, kept in the state database.
class GameSettings {
public:
    explicit GameSettings(Database& database);

    // The oldest client version still served by "/version/"; none: every version.
    std::optional<std::string> minClientVersion();
    void setMinClientVersion(const std::optional<std::string>& version);

    // Compares dotted versions part by part as numbers ("2.10" > "2.9"; a missing part counts
    // as 0, so "2.4" == "2.4.0"); a part's leading digits count, the rest of it is ignored.
    static int compareVersions(std::string_view a, std::string_view b);

private:
    Database& _db;
};

} // namespace devserver
