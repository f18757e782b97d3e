#pragma once

#include "runtime/files/File.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/sql/SQLMode.h"
#include "runtime/sql/SQLSchema.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class IoChannel;
class SQLError;
namespace sql {
class Database;
struct Failure;
} // namespace sql

// An asynchronous connection to one SQLite database. Every operation runs on the SQL worker
// thread in the order it was asked for, and reports on a later loop turn: "open", "close",
// "schema", "begin", "commit", "rollback", or "error" (an SQLErrorEvent).
class SQLConnection : public EventDispatcher, public std::enable_shared_from_this<SQLConnection> {
public:
    static std::shared_ptr<SQLConnection> create();
    ~SQLConnection() override;

    // Opens `reference` (no file: a private in-memory database). Statements may be executed
    // at once; they run after the open.
    void openAsync(const File* reference = nullptr, std::string_view openMode = SQLMode::CREATE,
        bool autoCompact = false, int pageSize = 1024);
    void openAsync(const File& reference, std::string_view openMode = SQLMode::CREATE, bool autoCompact = false,
        int pageSize = 1024)
    {
        openAsync(&reference, openMode, autoCompact, pageSize);
    }
    // True from the "open" event until close() is called.
    bool connected() const { return _connected; }
    // Runs after everything asked for before; "close" follows.
    void close();

    // Tables and views of `database` ("main" by default), optionally only the one named.
    void loadSchema(std::string_view database = "main", std::string_view name = {});
    // The result of the last "schema" event; null before one.
    std::shared_ptr<const SQLSchemaResult> getSchemaResult() const { return _schema; }

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return _inTransaction; }

    // The statement side's access to the worker.
    const std::shared_ptr<sql::Database>& database() const { return _db; }
    bool opened() const { return _db != nullptr; }

    static std::shared_ptr<const SQLError> toError(const sql::Failure& failure);

private:
    SQLConnection();
    void submitSimple(std::string operation, std::string text, std::string_view eventType);
    void dispatchFailure(const sql::Failure& failure);

    std::shared_ptr<sql::Database> _db;
    std::shared_ptr<const SQLSchemaResult> _schema;
    bool _connected {false};
    bool _inTransaction {false};
    std::shared_ptr<IoChannel> _channel;
};

} // namespace rt
