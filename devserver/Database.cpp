#include "Database.h"

#include <sqlite3.h>

namespace devserver {

namespace {

struct Statement {
    sqlite3_stmt* handle {nullptr};
    ~Statement() { sqlite3_finalize(handle); }
};

[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

void prepare(sqlite3* db, const std::string& sql, const nlohmann::json& parameters, Statement& statement)
{
    if (!db)
        fail(db, "database closed");
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement.handle, nullptr) != SQLITE_OK)
        fail(db, "cannot prepare \"" + sql + "\"");
    if (!parameters.is_array())
        throw DatabaseError("parameters must be an array");
    int index = 1;
    for (const auto& value : parameters) {
        int result;
        if (value.is_null())
            result = sqlite3_bind_null(statement.handle, index);
        else if (value.is_boolean())
            result = sqlite3_bind_int(statement.handle, index, value.get<bool>() ? 1 : 0);
        else if (value.is_number_integer())
            result = sqlite3_bind_int64(statement.handle, index, value.get<int64_t>());
        else if (value.is_number())
            result = sqlite3_bind_double(statement.handle, index, value.get<double>());
        else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            result
                = sqlite3_bind_text64(statement.handle, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            std::string text = value.dump();
            result
                = sqlite3_bind_text64(statement.handle, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (result != SQLITE_OK)
            fail(db, "cannot bind parameter " + std::to_string(index));
        ++index;
    }
}

} // namespace

Database::Database(const std::filesystem::path& file)
{
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(_db, 5000);
    // With a write-ahead log a commit is one append, synced at checkpoints only: a crash loses at
    // most the last commits, never the file. Reads of other connections (a test's) do not block.
    exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
}

namespace {

// The outermost transaction open on this thread.
thread_local Database::Transaction* tOpen = nullptr;

} // namespace

Database::Transaction::Transaction(Database& database, Begin begin)
    : _database(database)
    , _lock(database._mutex, std::defer_lock)
{
    if (tOpen && &tOpen->_database == &database)
        _joined = tOpen;
    else {
        _hidden = tOpen;
        tOpen = this;
    }
    if (begin == Begin::Now) {
        try {
            std::lock_guard lock(database._mutex);
            database.beginPending();
        } catch (...) {
            if (!_joined)
                tOpen = _hidden;
            throw;
        }
    }
}

Database::Transaction::~Transaction()
{
    if (_joined) {
        if (!_done)
            _joined->_failed = true;
        return;
    }
    if (_done)
        return;
    try {
        finish("ROLLBACK");
    } catch (const DatabaseError&) {
        // Closed under us, or nothing left to undo.
    }
}

void Database::Transaction::finish(const char* sql)
{
    struct Release {
        Transaction& t;
        ~Release()
        {
            t._begun = false;
            if (t._lock.owns_lock())
                t._lock.unlock();
            tOpen = t._hidden;
        }
    } release {*this};
    if (_begun)
        _database.exec(sql);
}

void Database::Transaction::commit()
{
    if (_done)
        return;
    _done = true;
    if (_joined)
        return;
    if (_failed) {
        finish("ROLLBACK");
        throw DatabaseError("a part of the transaction failed: nothing was stored");
    }
    try {
        finish("COMMIT");
    } catch (...) {
        try {
            _begun = true;
            finish("ROLLBACK");
        } catch (const DatabaseError&) {
        }
        throw;
    }
}

void Database::beginPending()
{
    Transaction* open = tOpen;
    if (!open || &open->_database != this || open->_begun)
        return;
    if (!_db)
        fail(_db, "database closed");
    // The lock is held (recursively) until the transaction ends.
    open->_lock.lock();
    char* message = nullptr;
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        open->_lock.unlock();
        throw DatabaseError("cannot begin a transaction: " + text);
    }
    open->_begun = true;
}

Database::~Database()
{
    close();
}

void Database::exec(const std::string& sql)
{
    std::lock_guard lock(_mutex);
    char* message = nullptr;
    if (!_db)
        fail(_db, "database closed");
    beginPending();
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError("cannot run \"" + sql + "\": " + text);
    }
}

std::vector<nlohmann::ordered_json> Database::query(const std::string& sql, const nlohmann::json& parameters)
{
    std::lock_guard lock(_mutex);
    beginPending();
    Statement statement;
    prepare(_db, sql, parameters, statement);
    std::vector<nlohmann::ordered_json> rows;
    while (true) {
        int step = sqlite3_step(statement.handle);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            fail(_db, "cannot run \"" + sql + "\"");
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        int columns = sqlite3_column_count(statement.handle);
        for (int column = 0; column < columns; ++column) {
            const char* name = sqlite3_column_name(statement.handle, column);
            switch (sqlite3_column_type(statement.handle, column)) {
            case SQLITE_INTEGER:
                row[name] = sqlite3_column_int64(statement.handle, column);
                break;
            case SQLITE_FLOAT:
                row[name] = sqlite3_column_double(statement.handle, column);
                break;
            case SQLITE_NULL:
                row[name] = nullptr;
                break;
            default: {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, column));
                int bytes = sqlite3_column_bytes(statement.handle, column);
                row[name] = std::string(text ? text : "", static_cast<size_t>(bytes));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Database::Changes Database::run(const std::string& sql, const nlohmann::json& parameters)
{
    std::lock_guard lock(_mutex);
    beginPending();
    Statement statement;
    prepare(_db, sql, parameters, statement);
    int step;
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW) { }
    if (step != SQLITE_DONE)
        fail(_db, "cannot run \"" + sql + "\"");
    return {sqlite3_changes64(_db), sqlite3_last_insert_rowid(_db)};
}

void Database::close()
{
    std::lock_guard lock(_mutex);
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

} // namespace devserver
