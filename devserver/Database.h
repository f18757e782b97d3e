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
// across starts. Services reach it from many request threads; one lock serialises them, and a
// Transaction holds it for a group of statements (a request's), which then reach the disk as one.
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

    // Statements stored whole or not at all. From its first statement to commit() this thread has
    // the database to itself (others' statements wait), and they reach the disk together; a
    // Transaction that runs none costs nothing. Left without commit() (an exception), everything
    // since its first statement is undone. One opened inside another on the same thread joins it;
    // the outermost one commits. `Begin::Now` takes the database at once, for a caller that must
    // hold it before another lock.
    class Transaction {
    public:
        enum class Begin { AtFirstStatement, Now };
        explicit Transaction(Database& database, Begin begin = Begin::AtFirstStatement);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        friend class Database;
        // Ends the transaction with COMMIT or ROLLBACK and lets the database go.
        void finish(const char* sql);

        Database& _database;
        Transaction* _joined {nullptr}; // the outer one of the same database this is part of
        Transaction* _hidden {nullptr}; // another database's, open on this thread before this one
        std::unique_lock<std::recursive_mutex> _lock;
        bool _begun {false};
        bool _done {false};
        bool _failed {false}; // a joined part ended without commit()
    };

private:
    // Starts the transaction open on this thread, if it is this database's and not yet started;
    // called with the lock held, before every statement.
    void beginPending();

    std::recursive_mutex _mutex;
    sqlite3* _db {nullptr};
};

} // namespace devserver
