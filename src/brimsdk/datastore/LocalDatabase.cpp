/*
 * Keeps a local SQLite copy of models, in tables named after their classes, behind one instance
 * that opens its file on first use. insertModel walks an object graph, turns the models it meets
 * into table|id references and queues an INSERT for those marked changed. Queued statements form a
 * chain of futures, where an entry starts once the tail of the entry before it settles.
 * Consecutive model writes share one entry, run as a unit and streamed to the worker in parts when
 * it grows large. A write that fails on a missing column can add the column and queue itself
 * again. Everything waits on _isReady until the file is open, and close and purgeDatabase detach
 * the instance, so the next instance() call builds a new one.
 */
#include "brimsdk/datastore/LocalDatabase.h"

#include "brimsdk/constants/BrimSdkStorageConstants.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/sql/SQLError.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLEvent.h"
#include "runtime/sql/SQLMode.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace brim {

using brimble::Future;
using brimble::FuturePtr;
using brimble::TriggerFuture;

namespace {

std::shared_ptr<LocalDatabase>& slot()
{
    static std::shared_ptr<LocalDatabase> instance;
    return instance;
}
// Mirrors whether an instance is in the slot. The constructor has to be reachable for make_shared,
// so this flag is what refuses a second instance; each path that empties the slot clears it too,
// or the next instance() would throw.
bool constructed = false;
// A purge in progress: a new instance opens the files only once they are deleted.
FuturePtr<rt::Value>& pendingPurge()
{
    static FuturePtr<rt::Value> purge;
    return purge;
}
// A connection being closed by a purge, kept until its close has been reported.
std::shared_ptr<rt::SQLConnection>& closingConnection()
{
    static std::shared_ptr<rt::SQLConnection> connection;
    return connection;
}
std::shared_ptr<IStorageManager>& storageOverride()
{
    static std::shared_ptr<IStorageManager> storage;
    return storage;
}

// Flattens an SQL error into a plain object, so that futures can carry it as a failure value.
// isDiskFull and repair read detailID and detailArguments from it, and the loggers read message
// and details. A missing error becomes null, which those readers check for.
rt::Value errorValue(const std::shared_ptr<const rt::SQLError>& error)
{
    if (!error)
        return rt::Value::null();
    return rt::Value::object({
        {"message", rt::Value(error->message())},
        {"details", rt::Value(error->details())},
        {"detailID", rt::Value(error->detailID())},
        {"detailArguments", error->detailArgumentsValue()},
        {"operation", rt::Value(error->operation())},
    });
}

// Names that can stand in a parameter name (":" + name) unquoted.
bool isPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    // ASCII letters, digits, underscore and dollar pass, so "hit_points2" is accepted and
    // "hit-points" is not. Column names can be quoted, but the same name also follows a colon as a
    // parameter, where quoting is not possible.
    for (char c : name) {
        const bool ok
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!ok)
            return false;
    }
    return true;
}

// Holds no state and looks up the current instance on each call, so it stays usable across a close
// or a purge. A call made after either one builds and opens a new instance.
class StoreConnection final : public IModelDatabase {
public:
    void insertModel(const BrimModelPtr& model) override { LocalDatabase::instance().insertModel(rt::Value(model)); }
    void removeModelRows(const BrimModelPtr& model) override
    {
        LocalDatabase::removeEntriesOfTableWithValue(
            LocalDatabase::tableNameForObj(*model), "id", rt::Value(model->id()));
    }
};

// Already quoted and ending in a dot, so it goes straight in front of a quoteIdentifier result, as
// in "main"."table_Hero".
constexpr std::string_view MAIN = "\"main\".";

// A unit starts on the worker once it has this many writes, and gets them in parts this large.
constexpr std::size_t STREAM_PART = 64;

// Reads the outcome of a future without waiting; null, pending and failed futures all give false.
// The callback writes to a local by reference, so it must run before this function returns, which
// is why it is attached only to a future that is already complete.
bool succeeded(const FuturePtr<rt::Value>& future)
{
    bool ok = false;
    if (future && future->isComplete())
        future->onResult([&ok](const brimble::Either<brimble::Failure, rt::Value>& r) { ok = r.isRight(); });
    return ok;
}

// The write-ahead log and its index belong to the database file and go with it.
void removeLogFiles(IStorageManager& storage, const std::string& dbKey)
{
    for (const char* suffix : {"-wal", "-shm"}) {
        // The try is inside the loop so that a failure on the first file does not keep the second
        // one from being removed.
        try {
            if (storage.resolvePath(dbKey + suffix).exists())
                storage.resolvePath(dbKey + suffix).deleteFile();
        } catch (const std::exception& e) {
            BrimLogger::error(e.what());
        }
    }
}

// Moves the database file (and its log files with it) aside, keeping it for a look; false
// when the file stays in the way.
bool setAside(IStorageManager& storage, const std::string& dbKey, const std::string& why)
{
    rt::File file = storage.resolvePath(dbKey);
    auto aside = file.setAside();
    if (!aside) {
        BrimLogger::error(
            "LocalDatabase", "the model database " + file.nativePath() + " " + why + " and could not be set aside");
        return false;
    }
    // SQLite finds a log by the name of its database file, so the logs take the new name of the
    // moved file plus the same suffix. A log already present under that name is not overwritten,
    // and a failed rename does not change the result, since the database file itself is out of the
    // way by then.
    for (const char* suffix : {"-wal", "-shm"}) {
        rt::File log = storage.resolvePath(dbKey + suffix);
        if (log.exists() && !rt::File(aside->nativePath() + suffix).exists()) {
            std::error_code ec;
            std::filesystem::rename(log.nativePath(), aside->nativePath() + suffix, ec);
        }
    }
    BrimLogger::error("LocalDatabase",
        "the model database " + file.nativePath() + " " + why + ": set aside as " + aside->name()
            + "; an empty one is started (the models come again from the server)");
    return true;
}

} // namespace

// Doubles embedded quotes, as SQL requires inside a quoted identifier: a"b becomes "a""b". Table
// and column names cannot be bound as parameters, so they go through here before being joined into
// a statement.
std::string LocalDatabase::quoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Loading is a separate step after construction because _loadDB uses weak_from_this, which yields
// nothing until a shared_ptr owns the object. While a purge is still deleting files the load is
// put off, and statements issued meanwhile wait on _isReady. The returned reference is good until
// close, purgeDatabase or resetForTesting empties the slot, so callers should not keep it.
LocalDatabase& LocalDatabase::instance()
{
    auto& s = slot();
    if (!s) {
        auto db = std::make_shared<LocalDatabase>();
        s = db;
        auto purge = pendingPurge();
        if (purge && !purge->isComplete()) {
            std::weak_ptr<LocalDatabase> weak = db;
            purge->onResult([weak] {
                if (auto me = weak.lock())
                    me->_loadDB();
            });
        } else {
            db->_loadDB();
        }
    }
    return *s;
}

// Creates the connection but does not open it. The reset hook is a function-local static, so it is
// registered once per process however many instances follow each other.
LocalDatabase::LocalDatabase()
    : _sqlConnection(rt::SQLConnection::create())
{
    if (constructed)
        throw rt::Error("singleton, use .instance");
    constructed = true;
    static const rt::testing::ResetOnce resetRegistration {"brim::LocalDatabase", &LocalDatabase::resetForTesting};
}

LocalDatabase::~LocalDatabase() = default;

bool LocalDatabase::hasInstance()
{
    return slot() != nullptr;
}

// Puts the file-level state back to what it was before the first instance(), without closing the
// connection in an orderly way or deleting files. A storage manager set through setStorageManager
// stays in force.
void LocalDatabase::resetForTesting()
{
    slot().reset();
    constructed = false;
    pendingPurge().reset();
    closingConnection().reset();
}

// Detaches the instance first and then closes its connection, leaving the files in place. The
// future completes with null on CLOSE and on ERROR alike, so it tells that closing is over, not
// that it went well. A new instance() does not wait for this future, as it would for a purge.
FuturePtr<rt::Value> LocalDatabase::close()
{
    auto db = slot();
    slot().reset();
    constructed = false;
    auto done = TriggerFuture<rt::Value>::create();
    if (!db || !db->_sqlConnection) {
        done->complete(rt::Value::null());
        return done;
    }
    auto connection = db->_sqlConnection;
    // The instance may be destroyed when this function returns, and the connection with it; this
    // reference keeps the connection alive so that its listeners can still report.
    closingConnection() = connection;
    connection->addEventListener(rt::SQLEvent::CLOSE, [done] { done->complete(rt::Value::null()); });
    connection->addEventListener(rt::SQLErrorEvent::ERROR, [done] { done->complete(rt::Value::null()); });
    connection->close();
    return done;
}

// The manager is looked up each time it is needed, so a change does not move a file that is
// already open; it counts from the next load, or from the cleanup of a purge. Passing null goes
// back to StorageManager::instance().
void LocalDatabase::setStorageManager(std::shared_ptr<IStorageManager> storage)
{
    storageOverride() = std::move(storage);
}

IStorageManager& LocalDatabase::storage()
{
    if (auto& s = storageOverride())
        return *s;
    return StorageManager::instance();
}

std::shared_ptr<IModelDatabase> LocalDatabase::storeConnection()
{
    return std::make_shared<StoreConnection>();
}

void LocalDatabase::_loadDB()
{
    auto& st = storage();
    const std::string dbKey(BrimSdkStorageConstants::DB_KEY);
    const std::string versionKey(BrimSdkStorageConstants::DB_VERSION_KEY);
    rt::File file = st.resolvePath(dbKey);
    // A missing version entry counts as outdated, so a database file without one is discarded like
    // a file of another version.
    const bool current = st.exists(versionKey) && st.loadText(versionKey) == BrimSdkStorageConstants::DB_VERSION;
    if (!current) {
        // No migration: a layout of another version is discarded.
        if (file.exists()) {
            try {
                file.deleteFile();
            } catch (const std::exception& e) {
                BrimLogger::error(e.what());
            }
        }
        removeLogFiles(st, dbKey);
        // Written after the deletion. If the process ends between the two steps, the old version
        // is still on record and the next start discards the file again.
        st.storeText(versionKey, std::string(BrimSdkStorageConstants::DB_VERSION));
    }
    // A folder or a FIFO in the file's place is not opened at all.
    if (file.exists() && !file.isRegularFile()) {
        // Uses up the one set-aside an instance is allowed: if the open below fails as well,
        // _openAfresh refuses and the error goes to _isReady.
        _openedAfresh = true;
        setAside(st, dbKey, "is not a regular file");
    }
    // The instance owns the connection and the connection owns its listeners, so a strong pointer
    // in a listener would form a cycle and the instance would never be freed.
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    _sqlConnection->addEventListener(rt::SQLEvent::OPEN, [weak] {
        if (auto me = weak.lock())
            me->_isReady->complete(nullptr);
    });
    _sqlConnection->addEventListener(rt::SQLEvent::SCHEMA, [weak] {
        if (auto me = weak.lock())
            me->onSchema();
    });
    // One listener covers errors of the open and of a schema request; onConnectionError tells them
    // apart by the state of the instance. Errors of single statements go to listeners on the
    // statements.
    _sqlConnection->addEventListener(rt::SQLErrorEvent::ERROR, [weak](rt::SQLErrorEvent& e) {
        if (auto me = weak.lock())
            me->onConnectionError(errorValue(e.error()));
    });
    _sqlConnection->openAsync(file, rt::SQLMode::CREATE, false, 1024);
    // Every model write commits on its own; with a write-ahead log a commit needs no sync of the
    // file, which keeps thousands of small writes from waiting on the disk. The file stays
    // consistent; a crash of the machine may lose the last writes of this local copy.
    _executeStatementInQueue("PRAGMA journal_mode=WAL", rt::Value::null(), false);
    _executeStatementInQueue("PRAGMA synchronous=NORMAL", rt::Value::null(), false);
}

// Turns the connection's schema into plain values: a list of tables, each with its name and a list
// of columns. Without a connection or a schema result the list is empty, and the waiting callers
// still get an answer.
void LocalDatabase::onSchema()
{
    _schemaRequested = false;
    rt::Value tables = rt::Value::newArray();
    if (_sqlConnection) {
        if (auto schema = _sqlConnection->getSchemaResult()) {
            for (const auto& t : schema->tables) {
                rt::Value columns = rt::Value::newArray();
                for (const auto& c : t.columns)
                    columns.asArray()->push(
                        rt::Value::object({{"name", rt::Value(c.name)}, {"dataType", rt::Value(c.dataType)}}));
                tables.asArray()->push(rt::Value::object({{"name", rt::Value(t.name)}, {"columns", columns}}));
            }
        }
    }
    // The fresh future is put in place before the old one completes, because a callback may ask
    // for the schema again and must bind to a pending future. Requests made before the answer
    // share the old one and are settled together.
    auto ready = _schemaReady;
    _schemaReady = TriggerFuture<rt::Value>::create();
    ready->complete(tables);
}

bool LocalDatabase::isDiskFull(const rt::Value& error)
{
    return error.isObject() && error.get("detailID").toNumber() == rt::SQLError::DISK_FULL_DETAIL_ID;
}

// Logs and dispatches once for each spell of a full disk, since every queued write would otherwise
// report the same thing. A later successful statement in _afterWrite clears the flag, so a disk
// that fills up again is reported again.
void LocalDatabase::_reportDiskFull(const rt::Value& error, const std::string& what)
{
    if (_diskFullReported)
        return;
    _diskFullReported = true;
    const std::string dbKey(BrimSdkStorageConstants::DB_KEY);
    BrimLogger::error("LocalDatabase",
        "the model database " + storage().resolvePath(dbKey).nativePath() + " " + what + ": the disk is full ("
            + error.get("details").toString() + "); the file is kept as it stands");
    StorageManager::diskFull().dispatch(dbKey);
}

// Tries once to recover from a failed open by moving the file aside and opening an empty one in
// its place. True means a second open is under way, so the caller must leave _isReady pending for
// the statements that wait on it; false means the failure is final.
bool LocalDatabase::_openAfresh(const rt::Value& error)
{
    if (isDiskFull(error)) {
        // A sound file the disk has no room to open: setting it aside would lose it for nothing.
        _reportDiskFull(error, "cannot be opened");
        return false;
    }
    if (_openedAfresh || !_sqlConnection)
        return false;
    // Set before the second open, so that an error from it comes back through onConnectionError
    // and is refused above instead of setting aside one file after another.
    _openedAfresh = true;
    auto& st = storage();
    const std::string dbKey(BrimSdkStorageConstants::DB_KEY);
    std::string why
        = "cannot be opened (" + error.get("message").toString() + " - " + error.get("details").toString() + ")";
    if (!setAside(st, dbKey, why))
        return false;
    // Statements wait for the open; they run on the new file.
    _sqlConnection->openAsync(st.resolvePath(dbKey), rt::SQLMode::CREATE, false, 1024);
    return true;
}

// Works out what failed from the state: while _isReady is pending it is the open, after that a
// requested schema, and otherwise the error is just logged. An open that _openAfresh takes over is
// not treated as a failure here.
void LocalDatabase::onConnectionError(const rt::Value& error)
{
    if (!_isReady->isComplete()) {
        if (_openAfresh(error))
            return;
        _isReady->fail(error);
    } else if (_schemaRequested) {
        _schemaRequested = false;
        auto ready = _schemaReady;
        _schemaReady = TriggerFuture<rt::Value>::create();
        ready->fail(error);
    }
    _sqlError(error);
}

void LocalDatabase::_sqlError(const rt::Value& error, const std::string& additional)
{
    if (error.isNullish()) {
        BrimLogger::error("SQL FAILURE W/NO EVENT", additional);
        return;
    }
    BrimLogger::error(error.get("message").toString() + " - " + error.get("details").toString(), additional);
}

// Runs a statement as soon as the database is open, without waiting for the queue. Bindings and
// listeners live on the statement object, so a prepared statement may be passed only by callers
// that run one execution at a time, as the queue and _writeOneByOne do. With a null statement a
// new one is made from the text.
LocalDatabase::Rows LocalDatabase::_executeStatement(
    const std::string& text, const rt::Value& parameters, std::shared_ptr<rt::SQLStatement> statement)
{
    if (!_sqlConnection)
        return Future<rt::Value>::failed(rt::Value::null());
    if (!statement) {
        statement = rt::SQLStatement::create();
        statement->setSqlConnection(_sqlConnection);
        statement->setText(text);
    }
    // A prepared statement keeps the bindings of its last run: a model written through the
    // shared INSERT of a wider class must not store the other model's values.
    statement->clearParameters();
    if (parameters.isObject()) {
        for (const auto& [key, value] : parameters.asObject()->entries())
            statement->parameters().set(key, value);
    }
    auto result = TriggerFuture<rt::Value>::create();
    // The statement owns this listener, so capturing it strongly would make it keep itself alive.
    std::weak_ptr<rt::SQLStatement> weakStatement = statement;
    auto resultId = statement->addEventListener(rt::SQLEvent::RESULT, [result, weakStatement] {
        auto s = weakStatement.lock();
        auto r = s ? s->getResult() : nullptr;
        result->complete(r ? r->data() : rt::Value::null());
    });
    auto errorId = statement->addEventListener(
        rt::SQLErrorEvent::ERROR, [result](rt::SQLErrorEvent& e) { result->fail(errorValue(e.error())); });
    // The statement is kept until it settles; a prepared one is reused by later executions.
    result->onResult([statement, resultId, errorId] {
        // A prepared statement comes back for later executions. Listeners left on it would fire
        // again then, on a future that is already settled.
        statement->removeEventListener(resultId);
        statement->removeEventListener(errorId);
    });
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    _isReady->onResult([weak, statement, result](const brimble::Either<brimble::Failure, rt::Value>& ready) {
        if (ready.isLeft()) {
            // A database that never opened runs nothing: its statements fail instead of waiting.
            result->fail(ready.left());
            return;
        }
        // A unit may be half sent to the worker at this point. Committing it first keeps this
        // statement from landing between its parts, and lets the statement see the unit's writes.
        if (auto me = weak.lock())
            me->_sealStream();
        try {
            statement->execute();
        } catch (const std::exception& e) {
            // Covers a throw from execute() itself, before any event. The object has the message
            // and details the loggers read but no detailID, so it matches neither the disk-full
            // case nor the missing-column case.
            result->fail(rt::Value::object({{"message", rt::Value(e.what())}, {"details", rt::Value(e.what())}}));
        }
    });
    return result;
}

LocalDatabase::Rows LocalDatabase::_executeStatementInQueue(
    const std::string& text, const rt::Value& parameters, bool handleError)
{
    return _queueWrite(text, parameters, handleError ? 0 : -1);
}

// retriesLeft: -1 no repair; 0 one repair, then the retry is not repaired; n > 0 repairs again
// (n times more), so that a write of a class that gained several fields adds all its columns.
LocalDatabase::Rows LocalDatabase::_queueWrite(const std::string& text, const rt::Value& parameters, int retriesLeft)
{
    // Two futures with different jobs: result carries the outcome to the caller, while tail tells
    // the next entry that it may start. An ordinary SQL failure fails result but still completes
    // tail, so one bad statement does not stop the queue.
    auto result = TriggerFuture<rt::Value>::create();
    auto tail = TriggerFuture<rt::Value>::create();
    std::shared_ptr<rt::SQLStatement> statement = _preparedStatement(text);
    auto self = shared_from_this();
    std::weak_ptr<LocalDatabase> weak = self;
    // The unit being streamed takes no write queued after this statement: it can commit now.
    _sealStream();
    // A purge fails the write in progress; the writes queued behind it fail in turn (and so let go
    // of each other) instead of waiting for ever on a connection that is gone.
    _lastExecutionInQueue->onResult([weak, tail, result, text, parameters, statement, retriesLeft](
                                        const brimble::Either<brimble::Failure, rt::Value>& previous) {
        auto me = weak.lock();
        // The statement was prepared when it was queued; if the connection has gone since, it must
        // not be run. With no statement, _executeStatement finds the missing connection itself and
        // fails the same way.
        if (!me || previous.isLeft() || (statement && !me->_sqlConnection)) {
            result->fail(rt::Value::null());
            return;
        }
        // Marks what purgeDatabase has to fail in order to release the entries waiting behind this
        // one.
        me->_currentExecution = tail;
        result->bind(me->_executeStatement(text, parameters, statement));
        // On an open database the statement is on the worker now, ahead of anything sent later.
        if (retriesLeft < 0 && succeeded(me->_isReady))
            me->_submittedTail = tail;
    });
    // Bound to the outcome after any repair, so the next entry does not start while a missing
    // column is still being added.
    tail->bind(_afterWrite(result, {}, text, parameters, retriesLeft));
    _lastExecutionInQueue = tail;
    return result;
}

// Keeps one statement for each text for the life of the instance. Callers that bind their values
// reuse an entry, whereas a text with the values written into it would add an entry for each
// value. Null means there is no connection.
std::shared_ptr<rt::SQLStatement> LocalDatabase::_preparedStatement(const std::string& text)
{
    if (!_sqlConnection)
        return nullptr;
    auto& prepared = _preparedStatements[text];
    if (!prepared) {
        prepared = rt::SQLStatement::create();
        prepared->setSqlConnection(_sqlConnection);
        prepared->setText(text);
    }
    return prepared;
}

// Runs after a statement settles and reports that the queue may go on: both paths end in success,
// even when the write or its repair failed. In between it reports a full disk and, when
// retriesLeft is 0 or more, starts a repair and waits for it.
FuturePtr<rt::Value> LocalDatabase::_afterWrite(
    const Rows& result, const std::string& table, const std::string& text, const rt::Value& parameters, int retriesLeft)
{
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    return result->chainResult(
        [weak, table, text, parameters, retriesLeft](const brimble::Either<brimble::Failure, rt::Value>& r) {
            auto me = weak.lock();
            if (me && r.isLeft() && isDiskFull(r.left().value()))
                me->_reportDiskFull(r.left().value(), "cannot be written");
            else if (me && r.isRight())
                me->_diskFullReported = false;
            if (r.isLeft() && retriesLeft >= 0 && me) {
                return me->repair(r.left().value(), text, parameters, table, retriesLeft)->mapResult([] {
                    return brimble::Either<brimble::Failure, rt::Value>::Right(rt::Value::null());
                });
            }
            return Future<rt::Value>::completed(rt::Value::null());
        });
}

// Gathers model writes into a unit with a single tail, so a burst of inserts takes one place in
// the queue. Three models inserted in the same turn become one unit of three writes. Any statement
// queued in between moves the end of the queue, so the next model write opens a new unit behind
// it.
void LocalDatabase::_queueModelWrite(
    const std::string& table, std::shared_ptr<const std::string> text, const rt::Value& parameters, int retriesLeft)
{
    // Only while it is the queue's last entry: a write never moves ahead of a statement queued
    // before it.
    if (_openBatch && !_openBatch->started && _lastExecutionInQueue == _openBatch->tail) {
        _openBatch->writes.push_back(QueuedWrite {table, std::move(text), parameters, retriesLeft});
        // This unit may have just reached the size at which its writes start going to the worker,
        // before its turn in the queue has come.
        _feedStream(_openBatch);
        return;
    }
    auto batch = std::make_shared<WriteBatch>();
    batch->tail = TriggerFuture<rt::Value>::create();
    batch->writes.push_back(QueuedWrite {table, std::move(text), parameters, retriesLeft});
    _openBatch = batch;
    auto previous = _lastExecutionInQueue;
    batch->previous = previous;
    _lastExecutionInQueue = batch->tail;
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    // Started on a later turn at the earliest, so that the rest of this turn's writes join it.
    rt::postTask([weak, batch, previous] {
        // Behind a write a purge failed, or without a connection, the writes fail at once.
        previous->onResult([weak, batch](const brimble::Either<brimble::Failure, rt::Value>& before) {
            auto me = weak.lock();
            // The unit has already sent parts to the worker, so its turn in the queue just settles
            // what happens to them: rolled back if what came before it failed, committed
            // otherwise.
            if (me && batch->streaming) {
                if (before.isLeft() || !me->_sqlConnection) {
                    // As a unit not started yet, it keeps nothing.
                    if (!batch->started) {
                        batch->started = true;
                        if (me->_openBatch == batch)
                            me->_openBatch.reset();
                        // Cleared before the rollback. _onBatchOutcome then finds no unit for
                        // whatever the rollback reports, and does not start writing it one by one.
                        me->_runningBatch.reset();
                        me->_sqlBatch->rollback();
                    }
                    batch->tail->complete(rt::Value::null());
                    return;
                }
                // A unit sealed early may have finished by now, and a settled tail would give a
                // purge nothing to fail.
                if (!batch->tail->isComplete())
                    me->_currentExecution = batch->tail;
                me->_closeStream(batch);
                return;
            }
            if (!me || before.isLeft() || !me->_sqlConnection) {
                // The writes are dropped, but the tail is still settled so that entries queued
                // behind it can run their callbacks and let go of what they hold.
                batch->tail->complete(rt::Value::null());
                return;
            }
            me->_runBatch(batch);
        });
    });
}

// Runs a unit that was not streamed. Once started is set no write can join it, which also keeps
// its list of writes unchanged while it is being worked through.
void LocalDatabase::_runBatch(const std::shared_ptr<WriteBatch>& batch)
{
    batch->started = true;
    if (_openBatch == batch)
        _openBatch.reset();
    _currentExecution = batch->tail;
    // A single write gains nothing from a transaction of its own and goes through its prepared
    // statement instead.
    if (batch->writes.size() == 1 || !_sqlConnection) {
        _writeOneByOne(batch, 0);
        return;
    }
    _ensureSqlBatch();
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    _isReady->onResult([weak, batch](const brimble::Either<brimble::Failure, rt::Value>& ready) {
        auto me = weak.lock();
        if (!me)
            return;
        // If the open failed, each write still goes through _executeStatement and fails there with
        // the error of the open. A batch object that is still executing cannot take a second unit,
        // so this one is written singly.
        if (ready.isLeft() || !me->_sqlBatch || me->_sqlBatch->executing()) {
            me->_writeOneByOne(batch, 0);
            return;
        }
        me->_sqlBatch->clear();
        for (const auto& w : batch->writes) {
            if (w.parameters.isObject())
                me->_sqlBatch->add(*w.text, *w.parameters.asObject());
            else
                me->_sqlBatch->add(*w.text, *rt::Object::create());
        }
        // Set before execute() because _onBatchOutcome reads the unit from here; the catch below
        // clears it again, since the unit is then handled without the batch object.
        me->_runningBatch = batch;
        try {
            me->_sqlBatch->execute();
        } catch (const std::exception&) {
            me->_runningBatch.reset();
            me->_writeOneByOne(batch, 0);
        }
    });
}

// Creates the batch object on first need and uses it for every later unit. The listeners are
// attached this once, so they carry no unit and _runningBatch has to name it.
void LocalDatabase::_ensureSqlBatch()
{
    if (_sqlBatch)
        return;
    _sqlBatch = rt::SQLBatch::create(_sqlConnection);
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    _sqlBatch->addEventListener(rt::SQLEvent::RESULT, [weak] {
        if (auto me = weak.lock())
            me->_onBatchOutcome(true);
    });
    _sqlBatch->addEventListener(rt::SQLErrorEvent::ERROR, [weak] {
        if (auto me = weak.lock())
            me->_onBatchOutcome(false);
    });
}

// Decides whether a unit may be sent before its turn. The database must be open and the batch
// object free, with no other unit running on it.
bool LocalDatabase::_canStream(const WriteBatch& batch) const
{
    if (!_sqlConnection || _runningBatch || (_sqlBatch && _sqlBatch->executing()) || !succeeded(_isReady))
        return false;
    // Order is kept if the entry before is done, or if its statement is already on the worker
    // ahead of this unit. _submittedTail is set only for statements without repair: a repairable
    // one could still fail and need its column added first. A CREATE TABLE queued just before the
    // first INSERT qualifies, so a burst for a new class can stream.
    return (_submittedTail && batch.previous == _submittedTail) || succeeded(batch.previous);
}

// Called after each write that joins an open unit. Nothing is sent up to 63 writes; the 64th
// begins the transaction and sends all 64, and the next part goes out at 128. With 130 writes the
// last two wait for _closeStream. If streaming is not allowed at 64, each further write tries
// again, and the first part then holds everything gathered so far.
void LocalDatabase::_feedStream(const std::shared_ptr<WriteBatch>& batch)
{
    if (batch->started)
        return;
    if (!batch->streaming) {
        if (batch->writes.size() < STREAM_PART || !_canStream(*batch))
            return;
        _ensureSqlBatch();
        _sqlBatch->clear();
        _sqlBatch->begin();
        batch->streaming = true;
        _runningBatch = batch;
    } else if (batch->writes.size() - batch->sent < STREAM_PART) {
        return;
    }
    _sendWrites(*batch);
    _sqlBatch->send();
}

// Adds the writes after the mark in batch.sent and moves the mark, so that repeated calls hand
// each write over once. Sending is left to the caller, by send() or commit().
void LocalDatabase::_sendWrites(WriteBatch& batch)
{
    for (; batch.sent < batch.writes.size(); ++batch.sent) {
        const QueuedWrite& w = batch.writes[batch.sent];
        if (w.parameters.isObject())
            _sqlBatch->add(*w.text, *w.parameters.asObject());
        else
            _sqlBatch->add(*w.text, *rt::Object::create());
    }
}

void LocalDatabase::_closeStream(const std::shared_ptr<WriteBatch>& batch)
{
    // A unit can be closed twice, first by _sealStream and then when its turn in the queue comes.
    // The second call must not commit again.
    if (batch->started)
        return;
    batch->started = true;
    if (_openBatch == batch)
        _openBatch.reset();
    _sendWrites(*batch);
    _sqlBatch->commit();
}

// Called before anything else goes to the worker outside the unit, be it a statement or a schema
// request. It does nothing for a unit run by _runBatch, which is sent whole and has no open end.
void LocalDatabase::_sealStream()
{
    if (auto batch = _runningBatch; batch && batch->streaming && !batch->started)
        _closeStream(batch);
}

void LocalDatabase::_onBatchOutcome(bool ok)
{
    // Taken out before anything else happens, so that the batch object counts as free for the next
    // unit while this one is finished or rewritten.
    auto batch = std::move(_runningBatch);
    if (!batch)
        return;
    if (!ok) {
        // The unit was rolled back as a whole; written one by one, each write fails or is
        // repaired as it would have been on its own, and the others are kept.
        _writeOneByOne(batch, 0);
        return;
    }
    batch->tail->complete(rt::Value::null());
}

// Writes the unit from index on, each write starting after the one before it has settled, repair
// included. For three writes it runs at 0, 1 and 2, and the call with 3 completes the tail.
// _afterWrite reports success even for a failed write, so a failure does not end the chain.
void LocalDatabase::_writeOneByOne(const std::shared_ptr<WriteBatch>& batch, std::size_t index)
{
    // A purge stops the queue: what it had not reached yet is not written.
    if (batch->tail->isComplete())
        return;
    if (index == batch->writes.size()) {
        batch->tail->complete(rt::Value::null());
        return;
    }
    const QueuedWrite& w = batch->writes[index];
    auto result = _executeStatement(*w.text, w.parameters, _preparedStatement(*w.text));
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    _afterWrite(result, w.table, *w.text, w.parameters, w.retriesLeft)->onResult([weak, batch, index] {
        if (auto me = weak.lock())
            me->_writeOneByOne(batch, index + 1);
    });
}

// Repairs a statement that is not tied to a known table: one missing column may be added, and the
// retry that follows is not repaired again.
FuturePtr<rt::Value> LocalDatabase::sqlErrorInterrupt(
    const rt::Value& error, const std::string& text, const rt::Value& parameters)
{
    return repair(error, text, parameters, {}, 0);
}

// Adds the one column the error names and queues the write again. The result is that of the ALTER
// TABLE, not of the repeated write. An error of another kind, or a column the write does not name,
// completes with null and changes nothing; a null error fails.
FuturePtr<rt::Value> LocalDatabase::repair(const rt::Value& error, const std::string& text, const rt::Value& parameters,
    const std::string& table, int retriesLeft)
{
    if (error.isNullish())
        return Future<rt::Value>::failed(rt::Value::null());
    const rt::Value args = error.get("detailArguments");
    // The two arguments needed are the table and the column, in that order.
    if (error.get("detailID").toNumber() != rt::SQLError::MISSING_COLUMN_DETAIL_ID || !args.isArray()
        || args.asArray()->length() < 2)
        return Future<rt::Value>::completed(rt::Value::null());
    // For "main.table_Hero" the five characters of the prefix are cut off, leaving "table_Hero",
    // which can be compared with the table of the write and quoted on its own.
    std::string missingTable = args.at(0).toString();
    // The database names the table with its schema.
    if (missingTable.rfind("main.", 0) == 0)
        missingTable = missingTable.substr(5);
    const std::string column = args.at(1).toString();
    // Only a column the failed write itself names, of the table it writes, is added.
    if (!table.empty() && missingTable != table)
        return Future<rt::Value>::completed(rt::Value::null());
    if (!parameters.isObject() || !parameters.asObject()->has(":" + column))
        return Future<rt::Value>::completed(rt::Value::null());
    // The column is added as TEXT whatever value is waiting for it, unlike in a new table, where
    // the type follows the value of the first model.
    const std::string correction = "ALTER TABLE " + std::string(MAIN) + quoteIdentifier(missingTable) + " ADD "
        + quoteIdentifier(column) + " TEXT";
    BrimLogger::warn("SQL correcting...", correction);
    // Run directly and not through the queue: the tail of the failed write waits for this repair,
    // so a queued ALTER TABLE would stand behind an entry that is itself waiting for it.
    auto done = _executeStatement(correction, rt::Value::null(), nullptr);
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    done->onSuccess([weak, table, text, parameters, retriesLeft] {
        if (auto me = weak.lock()) {
            // Counts down to -1, which means no repair. A write that starts with 2 goes through 1
            // and 0 to -1 and so can have three columns added. The repeated write joins the end of
            // the queue, behind whatever was queued meanwhile.
            const int left = retriesLeft > 0 ? retriesLeft - 1 : -1;
            if (table.empty())
                me->_queueWrite(text, parameters, left);
            else
                me->_queueModelWrite(table, std::make_shared<const std::string>(text), parameters, left);
        }
    });
    return done;
}

// Answers with the list built by onSchema. It goes past the queue, so tables whose CREATE is still
// waiting there may not be in it; a unit being streamed is committed first.
FuturePtr<rt::Value> LocalDatabase::_tablesSchema()
{
    auto result = TriggerFuture<rt::Value>::create();
    std::weak_ptr<LocalDatabase> weak = weak_from_this();
    _isReady->onResult([weak, result](const brimble::Either<brimble::Failure, rt::Value>& ready) {
        auto me = weak.lock();
        if (!me || !me->_sqlConnection) {
            result->fail(rt::Value::null());
            return;
        }
        if (ready.isLeft()) {
            result->fail(ready.left());
            return;
        }
        me->_sealStream();
        me->_schemaRequested = true;
        // Bound before the request is made, so that the answer cannot replace _schemaReady first
        // and leave this caller waiting on the next one.
        result->bind(me->_schemaReady);
        me->_sqlConnection->loadSchema("main");
    });
    return result;
}

// Does not wait for statements already queued, so it may run before them. Use
// executeStatementInQueue when the statement has to see earlier writes.
LocalDatabase::Rows LocalDatabase::executeStatement(const std::string& text, const rt::Value& parameters)
{
    return instance()._executeStatement(text, parameters, nullptr);
}

LocalDatabase::Rows LocalDatabase::executeStatementInQueue(const std::string& text, const rt::Value& parameters)
{
    return instance()._executeStatementInQueue(text, parameters, false);
}

// Queued, so the rows include models whose inserts were queued before this call. The same holds
// for the lookup and the delete below, which bind their value and quote their names.
LocalDatabase::Rows LocalDatabase::getEntriesOfTable(const std::string& table)
{
    return executeStatementInQueue("SELECT * FROM " + std::string(MAIN) + quoteIdentifier(table));
}

LocalDatabase::Rows LocalDatabase::getEntriesWithValue(
    const std::string& table, const std::string& column, const rt::Value& value)
{
    return executeStatementInQueue(
        "SELECT * FROM " + std::string(MAIN) + quoteIdentifier(table) + " WHERE " + quoteIdentifier(column) + "=:val",
        rt::Value::object({{":val", value}}));
}

LocalDatabase::Rows LocalDatabase::removeEntriesOfTableWithValue(
    const std::string& table, const std::string& column, const rt::Value& value)
{
    return executeStatementInQueue(
        "DELETE FROM " + std::string(MAIN) + quoteIdentifier(table) + " WHERE " + quoteIdentifier(column) + "=:val",
        rt::Value::object({{":val", value}}));
}

FuturePtr<rt::Value> LocalDatabase::tableNames()
{
    return instance()._tablesSchema()->map([](const rt::Value& tables) {
        rt::Value names = rt::Value::newArray();
        if (tables.isArray()) {
            for (const auto& t : tables.asArray()->items)
                names.asArray()->push(t.get("name"));
        }
        return names;
    });
}

// Builds the class record if it is new, but does not create the table; that happens with the first
// INSERT for it.
std::string LocalDatabase::tableNameForObj(const BrimModel& model)
{
    return instance()._getDictForObj(model).table;
}

// Stops all work, closes the connection and deletes the database, its logs and the version entry.
// The order matters: waiting work must find the connection gone before it is released, and the
// files may go only after the close. The future completes even if a deletion fails, which is
// logged.
FuturePtr<rt::Value> LocalDatabase::purgeDatabase()
{
    auto db = slot();
    if (!db)
        return Future<rt::Value>::completed(rt::Value::null());
    auto done = TriggerFuture<rt::Value>::create();
    auto connection = db->_sqlConnection;
    // Taken away before the failures below, because they run callbacks at once and those test this
    // pointer to decide that nothing more may be executed.
    db->_sqlConnection = nullptr;
    if (db->_currentExecution)
        db->_currentExecution->fail(rt::Value::null());
    // What still waits for the open fails now: the connection that would run it is gone, and a
    // statement that never settles keeps itself and its result alive for ever.
    if (!db->_isReady->isComplete())
        db->_isReady->fail(rt::Value::null());
    slot().reset();
    constructed = false;
    // Lets instance() put off its load until the old files are gone; otherwise the new database
    // could be opened and then deleted by this purge.
    pendingPurge() = done;
    auto finish = [done] {
        try {
            storage().remove(BrimSdkStorageConstants::DB_KEY);
            removeLogFiles(storage(), std::string(BrimSdkStorageConstants::DB_KEY));
            storage().remove(BrimSdkStorageConstants::DB_VERSION_KEY);
        } catch (const std::exception& e) {
            BrimLogger::error(e.what());
        }
        done->complete(rt::Value::null());
    };
    if (connection) {
        closingConnection() = connection;
        connection->addEventListener(rt::SQLEvent::CLOSE, finish);
        connection->close();
    } else {
        finish();
    }
    return done;
}

// Drops everything up to the first "::", so "game.units::Hero" gives "Hero", and a name without it
// is kept whole. Results are cached by qualified name.
const std::string& LocalDatabase::_formatTypeName(const std::string& qualified)
{
    auto it = _typeFormats.find(qualified);
    if (it != _typeFormats.end())
        return it->second;
    auto at = qualified.find("::");
    std::string shortName = at == std::string::npos ? qualified : qualified.substr(at + 2);
    return _typeFormats.emplace(qualified, std::move(shortName)).first->second;
}

// Returns the storage layout of the model's class, built once from its reflected fields. The first
// lookup is by class object and the second by qualified name, so two class objects of one name
// share a record. _classRecords holds pointers to elements of _classDefinitions, so that container
// must keep its elements in place when it grows.
const LocalDatabase::ClassRecord& LocalDatabase::_getDictForObj(const BrimModel& model)
{
    const rt::ClassInfo& cls = model.classInfo();
    if (auto known = _classRecords.find(&cls); known != _classRecords.end())
        return *known->second;
    auto it = _classDefinitions.find(cls.qualifiedName);
    if (it != _classDefinitions.end()) {
        // Another class of the same name built this record: its fields are not this class's, so
        // both read their fields by name.
        std::fill(it->second.fields.begin(), it->second.fields.end(), nullptr);
        _classRecords.emplace(&cls, &it->second);
        return it->second;
    }
    ClassRecord record;
    auto override = model.tableOverride();
    // A class "game.units::Hero" is stored in "table_Hero" unless the model supplies a name of its
    // own that is not empty.
    record.table = (override && !override->empty()) ? *override : "table_" + _formatTypeName(cls.qualifiedName);
    record.type = cls.qualifiedName;
    for (const rt::FieldInfo* f : cls.fields()) {
        if (f->kind == rt::FieldInfo::Kind::Variable && f->described())
            record.vars.push_back(f->name);
    }
    record.noparse = model.doNotParse();
    for (const auto& name : record.vars) {
        // The id and the type name have fixed columns in every table, so listing them here would
        // put the same column into the statements twice.
        if (record.noparse.count(name) || name == "id" || name == "fullTypeName")
            continue;
        if (!isPlainName(name)) {
            BrimLogger::error("field name cannot be stored", name, record.type);
            continue;
        }
        record.stored.push_back(name);
    }
    for (const auto& name : record.stored) {
        std::string parameter = ":" + name;
        // With a repeated name, _insertModel must set parameters by key instead of appending them,
        // or the same key would be added twice.
        if (std::find(record.parameterNames.begin(), record.parameterNames.end(), parameter)
            != record.parameterNames.end())
            record.distinctNames = false;
        record.parameterNames.push_back(std::move(parameter));
        const rt::FieldInfo* field = cls.field(name);
        // parameterNames and fields run parallel to stored, so one index serves all three. A null
        // field means there is no usable getter and the value is read by name through getField.
        record.fields.push_back(field && field->readable() && field->getter ? field : nullptr);
    }
    const ClassRecord& stored = _classDefinitions.emplace(cls.qualifiedName, std::move(record)).first->second;
    _classRecords.emplace(&cls, &stored);
    return stored;
}

// Returns the INSERT text for the model's table and, on first use, queues the CREATE TABLE.
// Callers must fetch the text before queueing the write, so that the table comes first. The text
// is cached by table name, so classes that share a table also share the INSERT built for the first
// of them. An existing row with the same id is replaced.
const std::shared_ptr<const std::string>& LocalDatabase::_insertStatmentForObject(const BrimModel& model)
{
    const ClassRecord& record = _getDictForObj(model);
    auto it = _insertTexts.find(record.table);
    if (it != _insertTexts.end())
        return it->second;
    const std::string table = std::string(MAIN) + quoteIdentifier(record.table);
    std::string columns = "INSERT OR REPLACE INTO " + table + " (\"id\", \"fullTypeName\"";
    std::string values = "VALUES (:id, :fullTypeName";
    std::string create = "CREATE TABLE IF NOT EXISTS " + table + " (\"id\" TEXT PRIMARY KEY, \"fullTypeName\" TEXT";
    for (const auto& name : record.stored) {
        columns += ", " + quoteIdentifier(name);
        values += ", :" + name;
        rt::Value v;
        try {
            v = model.getField(name);
        } catch (const std::exception&) {
        }
        // The type follows the value this first model holds; a field that is null or cannot be
        // read gets TEXT.
        const char* type = v.isBoolean() ? " BOOLEAN" : v.isNumber() ? " REAL" : " TEXT";
        create += ", " + quoteIdentifier(name) + type;
    }
    std::string insert = columns + ") " + values + ")";
    create += ")";
    const auto& text
        = _insertTexts.emplace(record.table, std::make_shared<const std::string>(std::move(insert))).first->second;
    // A table left from an earlier run is kept as it is, even if the class has gained fields
    // since. Columns it lacks are added by repair when an INSERT fails on them.
    _executeStatementInQueue(create, rt::Value::null(), false);
    return text;
}

// The record of handled objects lasts for one call: within it a shared object is encoded once, and
// the next call looks at every object afresh.
void LocalDatabase::insertModel(const rt::Value& value)
{
    HandledObjects handled;
    _insertModel(value, handled);
}

// Entries are in the list or in the map, not in both. The pointer is for immediate use, since a
// later operator[] may move the entries from one to the other.
rt::Value* LocalDatabase::HandledObjects::find(const void* identity)
{
    if (!_mapped.empty()) {
        auto it = _mapped.find(identity);
        return it == _mapped.end() ? nullptr : &it->second;
    }
    for (auto& [held, encoded] : _listed) {
        if (held == identity)
            return &encoded;
    }
    return nullptr;
}

rt::Value& LocalDatabase::HandledObjects::operator[](const void* identity)
{
    if (rt::Value* known = find(identity))
        return *known;
    if (_mapped.empty() && _listed.size() < LISTED)
        return _listed.emplace_back(identity, rt::Value()).second;
    // The list is full at LISTED entries and a linear search would get slow, so the next new
    // object moves them all into the map, which is used from then on.
    if (_mapped.empty()) {
        for (auto& [held, encoded] : _listed)
            _mapped.emplace(held, std::move(encoded));
        _listed.clear();
    }
    return _mapped[identity];
}

// Writes the models reachable from a value and returns what the holder's column stores for it: a
// reference for a model, tagged text for a list, JSON for a plain object with keys, and other
// values as they are. Only changed models are written and only models with changed parts are
// walked further; for the rest the reference is enough.
rt::Value LocalDatabase::_insertModel(const rt::Value& value, HandledObjects& handled)
{
    const void* identity = value.identity();
    if (identity) {
        if (const rt::Value* known = handled.find(identity); known && known->toBoolean())
            return *known;
    }
    try {
        if (auto model = BrimModel::fromValue(value)) {
            const ClassRecord& record = _getDictForObj(*model);
            // Without an id there is no key for the row and nothing to refer to, so the holder
            // stores null and the model's fields are not visited.
            if (model->id().empty()) {
                BrimLogger::error("attempting to write model with no id ", record.type);
                return rt::Value::null();
            }
            std::string name;
            name.reserve(record.table.size() + 1 + model->id().size());
            name.append(record.table).append(1, '|').append(model->id());
            const rt::Value reference(std::move(name));
            // Recorded before the fields are read, which is what ends a cycle: if A holds B and B
            // holds A, the second visit to A returns its reference, such as "table_Hero|42",
            // instead of descending again.
            handled[identity] = reference;
            if (model->state() == BrimModel::STATE_CHANGED) {
                const std::shared_ptr<const std::string>& text = _insertStatmentForObject(*model);
                rt::Value params = rt::Value::newObject();
                auto& p = *params.asObject();
                p.reserve(record.stored.size() + 2);
                p.append(":id", rt::Value(model->id()));
                p.append(":fullTypeName", rt::Value(record.type));
                for (std::size_t i = 0; i < record.stored.size(); ++i) {
                    const rt::FieldInfo* field = record.fields[i];
                    // Reading the field also queues the models it holds, so their rows go into the
                    // queue ahead of the row that refers to them.
                    rt::Value encoded
                        = _insertModel(field ? field->getter(*model) : model->getField(record.stored[i]), handled);
                    if (record.distinctNames)
                        p.append(record.parameterNames[i], std::move(encoded));
                    else
                        p.set(record.parameterNames[i], std::move(encoded));
                }
                // Enough repairs for every column the table may lack.
                _queueModelWrite(record.table, text, params, static_cast<int>(record.stored.size()));
            } else if (model->state() == BrimModel::STATE_SUBCHANGE) {
                // The model's own row is current, but models it holds changed: write those.
                for (std::size_t i = 0; i < record.stored.size(); ++i) {
                    const rt::FieldInfo* field = record.fields[i];
                    _insertModel(field ? field->getter(*model) : model->getField(record.stored[i]), handled);
                }
            }
            return reference;
        }
        if (value.isArray()) {
            const auto& items = value.asArray()->items;
            std::string text;
            if (items.empty()) {
                // An empty list has no first item to tell its kind by, so it has a tag of its own.
                text = "empty^[]";
            } else if (items.front().isReference() && !BrimModel::fromValue(items.front())) {
                // A list of plain records: each written whole, the models they hold by reference.
                text = "record^[";
                bool first = true;
                for (const auto& item : items) {
                    if (!first)
                        text += ", ";
                    first = false;
                    text += rt::JSON::stringify(_encodeRecordValue(item, handled));
                }
                text += "]";
            } else {
                // The first item decides the tag for the whole list. Two models give
                // model^["table_Hero|1", "table_Hero|2"] and the numbers 1 and 2 give basic^["1",
                // "2"]: items are turned into strings first and then quoted as JSON, which also
                // escapes any quotes in them.
                text = BrimModel::fromValue(items.front()) ? "model^[" : "basic^[";
                bool first = true;
                for (const auto& item : items) {
                    rt::Value encoded = _insertModel(item, handled);
                    if (!first)
                        text += ", ";
                    first = false;
                    text += rt::JSON::stringify(rt::Value(encoded.toString()));
                }
                text += "]";
            }
            handled[identity] = rt::Value(text);
            return handled[identity];
        }
        // Stored whole as JSON, without visiting its members, so models inside such an object are
        // not queued as rows of their own.
        if (identity && !rt::enumerableKeys(value).empty()) {
            handled[identity] = rt::Value(rt::JSON::stringify(value));
            return handled[identity];
        }
        return value;
    } catch (const std::exception& e) {
        BrimLogger::error("SQL stringify failure", e);
        // A model whose fields threw has its reference recorded already, so its holder keeps the
        // link although this row was not queued. Anything not recorded yet is stored as null.
        if (identity) {
            if (const rt::Value* known = handled.find(identity))
                return *known;
        }
        return rt::Value::null();
    }
}

// Builds a value tree for one item of a record list, which the caller turns into JSON in a single
// step. A model becomes {"ref": "table_Hero|42", "type": ...} and is queued as a row if needed;
// any other typed object becomes its type name and fields; lists are encoded item by item.
rt::Value LocalDatabase::_encodeRecordValue(const rt::Value& value, HandledObjects& handled)
{
    if (auto model = BrimModel::fromValue(value)) {
        rt::Value reference = _insertModel(value, handled);
        return rt::Value::object({{"ref", reference}, {"type", rt::Value(model->classInfo().qualifiedName)}});
    }
    if (value.isReference()) {
        const rt::ScriptObject& record = *value.asReference();
        const rt::ClassInfo& cls = record.classInfo();
        rt::Value fields = rt::Value::newObject();
        for (const rt::FieldInfo* field : cls.fields()) {
            // Keeps to readable variables, so accessors and constants do not end up in the stored
            // text.
            if (field->kind != rt::FieldInfo::Kind::Variable || !field->readable())
                continue;
            fields.set(field->name, _encodeRecordValue(cls.get(record, field->name), handled));
        }
        return rt::Value::object({{"fullTypeName", rt::Value(cls.qualifiedName)}, {"fields", fields}});
    }
    if (value.isArray()) {
        rt::Value list = rt::Value::newArray();
        for (const auto& item : value.asArray()->items)
            list.asArray()->push(_encodeRecordValue(item, handled));
        return list;
    }
    return value;
}

} // namespace brim
