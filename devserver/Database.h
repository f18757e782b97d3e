#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The servers' state (users, challenges, ...) in one SQLite file of the data directory, kept
// across starts. Services reach it from many request threads; one lock serialises them.
// Values travel as JSON: parameters bind by position (null, bool, integer, real, text), rows
// come back as objects keyed by column name. Outside input only ever enters as a parameter.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements without parameters (schema set-up).
    void exec(const std::string& sql);
    std::vector<nlohmann::ordered_json> query(
        const std::string& sql, const nlohmann::json& parameters = nlohmann::json::array());
    struct Changes {
        int64_t rows {0};
        int64_t lastInsertId {0};
    };
    // For INSERT/UPDATE/DELETE.
    Changes run(const std::string& sql, const nlohmann::json& parameters = nlohmann::json::array());

    void close();

private:
    std::mutex _mutex;
    sqlite3* _db {nullptr};
};

} // namespace devserver
