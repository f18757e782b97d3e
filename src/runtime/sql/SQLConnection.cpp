/*
 * Turns each connection call into a job on the shared SQL worker and brings the outcome back
 * through the channel as an event on the caller's loop. Jobs hold the database by shared pointer
 * and the connection by weak pointer, so queued work keeps the database alive but not the
 * connection. The connection's own state changes in the calls and in the posted callbacks, not on
 * the worker. Because jobs run in order, a call made before the open event still runs after the
 * open.
 */
#include "runtime/sql/SQLConnection.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/sql/SQLError.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLEvent.h"
#include "runtime/sql/SqlWorker.h"

namespace rt {

std::shared_ptr<SQLConnection> SQLConnection::create()
{
    return std::shared_ptr<SQLConnection>(new SQLConnection());
}

SQLConnection::SQLConnection()
    : _channel(IoChannel::create())
{
}

// Closing is left to the worker, so jobs queued earlier still find the database open. After
// close() there is no database left and nothing is submitted.
SQLConnection::~SQLConnection()
{
    _channel->detach();
    if (_db)
        sql::Worker::shared().submit([db = std::move(_db)] { db->close(); });
}

std::shared_ptr<const SQLError> SQLConnection::toError(const sql::Failure& f)
{
    return std::make_shared<const SQLError>(
        f.operation, f.details, f.message, f.errorID, f.detailID, f.detailArguments);
}

void SQLConnection::dispatchFailure(const sql::Failure& failure)
{
    dispatchEvent(std::make_shared<SQLErrorEvent>(SQLErrorEvent::ERROR, false, false, toError(failure)));
}

void SQLConnection::openAsync(const File* reference, std::string_view openMode, bool autoCompact, int pageSize)
{
    _channel->attachCurrentLoop();
    if (_db) {
        // A second open replaces the first; what was queued on the first still runs first.
        sql::Worker::shared().submit([db = _db] { db->close(); });
    }
    // A new object for each open: its address also tells the callback below which attempt it
    // belongs to.
    _db = std::make_shared<sql::Database>();
    _connected = false;
    _inTransaction = false;
    std::string path = reference ? reference->nativePath() : std::string();
    // Copied, since the view's characters may be gone by the time the job runs.
    std::string mode(openMode);
    std::weak_ptr<SQLConnection> self = weak_from_this();
    sql::Worker::shared().submit([db = _db, path, mode, autoCompact, pageSize, channel = _channel, self] {
        sql::Failure failure = db->open(path, mode, pageSize, autoCompact);
        bool ok = failure.errorID == 0;
        channel->post([self, db, ok, failure = std::move(failure)] {
            auto me = self.lock();
            // Drops the answer of an attempt that was replaced. If A is opened and then B before
            // the loop turns, A's callback finds B in _db and reports nothing; after close() it
            // finds null.
            if (!me || me->_db != db)
                return;
            if (ok) {
                me->_connected = true;
                me->dispatchEvent(std::make_shared<SQLEvent>(SQLEvent::OPEN));
            } else {
                me->dispatchFailure(failure);
            }
        });
    });
}

void SQLConnection::close()
{
    _channel->attachCurrentLoop();
    // Leaves _db null at once, so operations requested from here on fail as not open, through an
    // error event rather than an exception.
    std::shared_ptr<sql::Database> db = std::move(_db);
    _connected = false;
    _inTransaction = false;
    std::weak_ptr<SQLConnection> self = weak_from_this();
    sql::Worker::shared().submit([db, channel = _channel, self] {
        // Closing a connection that has no database still reports the close event.
        if (db)
            db->close();
        channel->post([self] {
            if (auto me = self.lock())
                me->dispatchEvent(std::make_shared<SQLEvent>(SQLEvent::CLOSE));
        });
    });
}

void SQLConnection::loadSchema(std::string_view database, std::string_view name)
{
    _channel->attachCurrentLoop();
    std::weak_ptr<SQLConnection> self = weak_from_this();
    sql::Worker::shared().submit(
        [db = _db, database = std::string(database), name = std::string(name), channel = _channel, self] {
            sql::SchemaOutcome outcome;
            if (db) {
                outcome = db->loadSchema(database, name);
            } else {
                outcome.ok = false;
                outcome.failure = sql::notOpenFailure("schema");
            }
            // The outcome is turned into script-facing objects in the callback, after the worker
            // is done with it.
            channel->post([self, outcome = std::move(outcome)] {
                auto me = self.lock();
                if (!me)
                    return;
                if (!outcome.ok) {
                    me->dispatchFailure(outcome.failure);
                    return;
                }
                auto result = std::make_shared<SQLSchemaResult>();
                auto convert = [](const sql::TableSchema& t) {
                    SQLTableSchema s;
                    s.database = t.database;
                    s.name = t.name;
                    s.sql = t.sql;
                    // The braces fill the column by position, so this order must follow the order
                    // of its fields.
                    for (const auto& c : t.columns)
                        s.columns.push_back(
                            {c.name, c.dataType, c.primaryKey, c.allowNull, c.autoIncrement, c.defaultCollationType});
                    return s;
                };
                for (const auto& t : outcome.tables)
                    result->tables.push_back(convert(t));
                for (const auto& t : outcome.views)
                    result->views.push_back(convert(t));
                // Stored before the event, so a listener already sees the new schema. A failed
                // load returns earlier and leaves the previous one in place.
                me->_schema = std::move(result);
                me->dispatchEvent(std::make_shared<SQLEvent>(SQLEvent::SCHEMA));
            });
        });
}

// Shared path of begin(), commit() and rollback(): runs one fixed text and reports eventType on
// success or an error event on failure.
void SQLConnection::submitSimple(std::string operation, std::string text, std::string_view eventType)
{
    _channel->attachCurrentLoop();
    std::weak_ptr<SQLConnection> self = weak_from_this();
    sql::Worker::shared().submit([db = _db, operation = std::move(operation), text = std::move(text),
                                     type = std::string(eventType), channel = _channel, self] {
        sql::ExecOutcome outcome;
        if (db) {
            outcome = db->execute(text);
        } else {
            outcome.ok = false;
            outcome.failure = sql::notOpenFailure("");
        }
        // Set here for both branches, so the error names the requested operation whichever way it
        // failed.
        outcome.failure.operation = operation;
        channel->post([self, type, outcome = std::move(outcome)] {
            auto me = self.lock();
            if (!me)
                return;
            if (!outcome.ok) {
                me->dispatchFailure(outcome.failure);
                return;
            }
            // True after a begin, false after a commit or rollback. A failed commit returns above
            // and leaves the flag true. It changes on delivery, so it lags behind the call until
            // the loop turns.
            me->_inTransaction = type == SQLEvent::BEGIN;
            me->dispatchEvent(std::make_shared<SQLEvent>(type));
        });
    });
}

void SQLConnection::begin()
{
    // Deferred: SQLite takes no lock until the first statement that reads or writes.
    submitSimple("begin", "BEGIN DEFERRED TRANSACTION", SQLEvent::BEGIN);
}

void SQLConnection::commit()
{
    submitSimple("commit", "COMMIT TRANSACTION", SQLEvent::COMMIT);
}

void SQLConnection::rollback()
{
    submitSimple("rollback", "ROLLBACK TRANSACTION", SQLEvent::ROLLBACK);
}

} // namespace rt
