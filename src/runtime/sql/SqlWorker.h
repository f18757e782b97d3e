#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The database side of the SQL classes. Everything here runs on the one SQL worker thread;
// the script-facing classes (SQLConnection, SQLStatement) only submit jobs and receive the
// outcome back on the loop. Values cross the thread boundary as plain cells, never as rt::Value,
// whose shared members are not thread-safe.
namespace rt::sql {

struct Blob {
    std::vector<std::uint8_t> bytes;
};
using Cell = std::variant<std::monostate, bool, std::int64_t, double, std::string, Blob>;
using Parameters = std::vector<std::pair<std::string, Cell>>;

struct Failure {
    int errorID {0};
    std::string message;
    std::string details;
    std::string operation;
    int detailID {-1};
    std::vector<std::string> detailArguments;
};

struct Rows {
    std::vector<std::string> columns;
    std::vector<Cell> cells; // row-major, columns.size() per row
    std::size_t rowCount() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
};

struct ExecOutcome {
    bool ok {true};
    Failure failure;
    Rows rows;
    bool hasRows {false};
    std::int64_t rowsAffected {0};
    std::int64_t lastInsertRowID {0};
};

struct ColumnSchema {
    std::string name;
    std::string dataType;
    bool primaryKey {false};
    bool allowNull {true};
    bool autoIncrement {false};
    std::string defaultCollationType {"BINARY"};
};
struct TableSchema {
    std::string database;
    std::string name;
    std::string sql;
    std::vector<ColumnSchema> columns;
};
struct SchemaOutcome {
    bool ok {true};
    Failure failure;
    std::vector<TableSchema> tables;
    std::vector<TableSchema> views;
};

class Statement;

// The open database file. Owned through shared_ptr by the connection's script side; only the
// worker touches the handle.
class Database {
public:
    ~Database();
    // mode: "create", "read" or "update". An empty path opens a private in-memory database.
    Failure open(const std::string& path, const std::string& mode, int pageSize, bool autoCompact);
    bool isOpen() const { return _db != nullptr; }
    void close();
    ExecOutcome execute(const std::string& text);
    SchemaOutcome loadSchema(const std::string& database, const std::string& name);
    sqlite3* handle() const { return _db; }

private:
    friend class Statement;
    sqlite3* _db {nullptr};
    // Statements compiled on this database: it finalizes them as it closes, since SQLite keeps a
    // database with compiled statements open (its write-ahead log unmerged) until the last goes.
    std::vector<Statement*> _statements;
};

// One compiled statement, prepared on first execution and reused while its text stays the same.
class Statement {
public:
    ~Statement();
    ExecOutcome execute(const std::shared_ptr<Database>& db, const std::string& text, const Parameters& parameters);
    void finalize();

private:
    // The position of the slot-th parameter given, found by name once.
    int positionOf(std::size_t slot, const std::string& name);

    sqlite3_stmt* _stmt {nullptr};
    std::string _text;
    std::shared_ptr<Database> _db;
    std::vector<std::pair<std::string, int>> _positions;
};

Failure failureFromDatabase(sqlite3* db, int rc, std::string operation);
// Error #3104, for an operation asked of a connection that is not open.
Failure notOpenFailure(std::string operation);

// The single worker thread that runs every SQL job of the process, in submission order.
class Worker {
public:
    static Worker& shared();
    ~Worker();
    void submit(std::function<void()> job);

private:
    Worker() = default;
    void run();
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping {false};
    std::thread _thread;
};

} // namespace rt::sql
