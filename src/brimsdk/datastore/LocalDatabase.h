#pragma once

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/IModelDatabase.h"
#include "runtime/sql/SQLBatch.h"
#include "runtime/sql/SQLConnection.h"
#include "runtime/sql/SQLStatement.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace brim {

// The local copy of the platform library's models: one SQLite table per model class (or per
// shared table name), one row per model, one column per stored field. Statements run one after
// another in a single queue on one asynchronous connection.
//
// Table and column names come only from the class registry and are quoted as identifiers; every
// value is a bound parameter.
//
// A future of rows completes with the rows (a list of records) or null; a failed statement fails
// it with an error record: "message", "details", "detailID", "detailArguments", "operation".
class LocalDatabase : public std::enable_shared_from_this<LocalDatabase> {
public:
    using Rows = brimble::FuturePtr<rt::Value>;

    struct ClassRecord {
        std::string table;
        std::string type;
        std::vector<std::string> vars;
        std::set<std::string> noparse;
        // vars minus noparse, in order.
        std::vector<std::string> stored;
        // ":" + each stored name, and whether they are all different (the usual case), so that a
        // write appends its parameters without looking each name up.
        std::vector<std::string> parameterNames;
        bool distinctNames {true};
        // The readable field of each stored name (null: read through the model, which names the
        // error of a field it cannot read).
        std::vector<const rt::FieldInfo*> fields;
    };

    static LocalDatabase& instance();
    // Throws "singleton, use .instance" when the singleton exists already.
    LocalDatabase();
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // The encodings of one write's objects, by identity. A write of one model meets a handful of
    // objects, which a short list finds faster than a hash map costs to build; a write of a large
    // graph moves to the map.
    class HandledObjects {
    public:
        // Null when the object has no encoding yet.
        rt::Value* find(const void* identity);
        rt::Value& operator[](const void* identity);

    private:
        static constexpr std::size_t LISTED = 16;
        std::vector<std::pair<const void*, rt::Value>> _listed;
        std::unordered_map<const void*, rt::Value> _mapped;
    };

    // Writes the value (normally a model) and the changed models it refers to.
    void insertModel(const rt::Value& value);
    // The value's stored encoding; each object is encoded once per write.
    rt::Value _insertModel(const rt::Value& value, HandledObjects& handled);
    // A plain record (a reflected object that is no model) as JSON: its class and fields, models
    // it holds as references (written as well), records and lists of them nested.
    rt::Value _encodeRecordValue(const rt::Value& value, HandledObjects& handled);
    // Shared by every write of the class's table: a write holds the text, not a copy of it.
    const std::shared_ptr<const std::string>& _insertStatmentForObject(const BrimModel& model);
    const ClassRecord& _getDictForObj(const BrimModel& model);
    const std::string& _formatTypeName(const std::string& qualified);

    Rows _executeStatement(
        const std::string& text, const rt::Value& parameters, std::shared_ptr<rt::SQLStatement> statement);
    Rows _executeStatementInQueue(const std::string& text, const rt::Value& parameters, bool handleError = false);
    brimble::FuturePtr<rt::Value> sqlErrorInterrupt(
        const rt::Value& error, const std::string& text, const rt::Value& parameters);
    brimble::FuturePtr<rt::Value> _tablesSchema();

    static Rows executeStatement(const std::string& text, const rt::Value& parameters = nullptr);
    static Rows executeStatementInQueue(const std::string& text, const rt::Value& parameters = nullptr);
    static Rows getEntriesOfTable(const std::string& table);
    static Rows getEntriesWithValue(const std::string& table, const std::string& column, const rt::Value& value);
    static Rows removeEntriesOfTableWithValue(
        const std::string& table, const std::string& column, const rt::Value& value);
    // The names of the tables of "main", in the schema's order.
    static brimble::FuturePtr<rt::Value> tableNames();
    static std::string tableNameForObj(const BrimModel& model);
    // Completes with null once the database files are deleted.
    static brimble::FuturePtr<rt::Value> purgeDatabase();
    static void _sqlError(const rt::Value& error, const std::string& additional = {});
    // A failure for want of room on the disk (an error record of this class): the file is sound,
    // nothing is to be set aside or purged for it.
    static bool isDiskFull(const rt::Value& error);

    // An identifier as SQL text: "name", with inner quotes doubled.
    static std::string quoteIdentifier(std::string_view name);

    // The store's view of the database (the singleton of the moment).
    static std::shared_ptr<IModelDatabase> storeConnection();
    // Where "data.db" and "dataVersion.txt" live: the library's storage unless replaced.
    static void setStorageManager(std::shared_ptr<IStorageManager> storage);
    static IStorageManager& storage();

    // Whether a singleton exists now (tests).
    static bool hasInstance();
    static void resetForTesting();
    // Closes the connection and drops the singleton, keeping the files: the next use starts a new
    // run on the same database. Completes once the close has been reported. The program closes
    // it so before it ends, while the SQL worker is still there.
    static brimble::FuturePtr<rt::Value> close();
    static brimble::FuturePtr<rt::Value> closeForTesting() { return close(); }

private:
    void _loadDB();
    void onSchema();
    void onConnectionError(const rt::Value& error);
    brimble::FuturePtr<rt::Value> repair(const rt::Value& error, const std::string& text, const rt::Value& parameters,
        const std::string& table, int retriesLeft);
    Rows _queueWrite(const std::string& text, const rt::Value& parameters, int retriesLeft);

    // Model writes queued one after another, without a statement between them, run as one unit
    // in one transaction; a unit that fails is written again one write at a time, as each write
    // would have been on its own. Nobody waits on a single model write, so none has a future of
    // its own: the unit's tail stands for all of them.
    struct QueuedWrite {
        std::string table;
        std::shared_ptr<const std::string> text;
        rt::Value parameters;
        int retriesLeft {-1};
    };
    //
    // A unit that grows large starts on the worker while the turn still writes: its writes go
    // over in parts inside one open transaction, committed once the unit takes no more writes.
    // That needs the queue before it to be done, or to be a statement already on the worker
    // that cannot ask for a repair; a statement sent to the connection directly closes the
    // unit first, so that it never runs inside the open transaction.
    struct WriteBatch {
        std::vector<QueuedWrite> writes;
        // Takes no more writes.
        bool started {false};
        bool streaming {false};
        // Writes handed to the worker so far, while streaming.
        std::size_t sent {0};
        brimble::FuturePtr<rt::Value> previous;
        std::shared_ptr<brimble::TriggerFuture<rt::Value>> tail;
    };
    // Sets a database file that cannot be opened aside and opens an empty one in its place:
    // the models are a copy of the server's. False when that is not possible.
    bool _openAfresh(const rt::Value& error);
    // Logs that the disk is full and tells the storage's listeners, once until a write succeeds.
    void _reportDiskFull(const rt::Value& error, const std::string& what);
    void _queueModelWrite(const std::string& table, std::shared_ptr<const std::string> text,
        const rt::Value& parameters, int retriesLeft);
    void _runBatch(const std::shared_ptr<WriteBatch>& batch);
    void _feedStream(const std::shared_ptr<WriteBatch>& batch);
    bool _canStream(const WriteBatch& batch) const;
    void _sendWrites(WriteBatch& batch);
    void _closeStream(const std::shared_ptr<WriteBatch>& batch);
    void _sealStream();
    void _ensureSqlBatch();
    void _onBatchOutcome(bool ok);
    void _writeOneByOne(const std::shared_ptr<WriteBatch>& batch, std::size_t index);
    std::shared_ptr<rt::SQLStatement> _preparedStatement(const std::string& text);
    // Settles once the write's outcome is in and any repair it asked for has run.
    brimble::FuturePtr<rt::Value> _afterWrite(const Rows& result, const std::string& table, const std::string& text,
        const rt::Value& parameters, int retriesLeft);

    std::shared_ptr<rt::SQLConnection> _sqlConnection;
    std::shared_ptr<brimble::TriggerFuture<rt::Value>> _isReady {brimble::TriggerFuture<rt::Value>::create()};
    std::shared_ptr<brimble::TriggerFuture<rt::Value>> _schemaReady {brimble::TriggerFuture<rt::Value>::create()};
    bool _schemaRequested {false};
    // The file failed to open once and was set aside for an empty one; a second failure stands.
    bool _openedAfresh {false};
    bool _diskFullReported {false};
    std::unordered_map<std::string, std::shared_ptr<const std::string>> _insertTexts;
    std::unordered_map<std::string, std::shared_ptr<rt::SQLStatement>> _preparedStatements;
    brimble::FuturePtr<rt::Value> _lastExecutionInQueue {brimble::Future<rt::Value>::completed(nullptr)};
    std::shared_ptr<brimble::TriggerFuture<rt::Value>> _currentExecution;
    // The tail of the last queued statement handed to the worker that asks for no repair.
    brimble::FuturePtr<rt::Value> _submittedTail;
    // The batch still taking writes (the last entry of the queue, not started yet).
    std::shared_ptr<WriteBatch> _openBatch;
    std::shared_ptr<WriteBatch> _runningBatch;
    std::shared_ptr<rt::SQLBatch> _sqlBatch;
    std::unordered_map<std::string, ClassRecord> _classDefinitions;
    // The same records by class, found without hashing the class's name on every write.
    std::unordered_map<const rt::ClassInfo*, const ClassRecord*> _classRecords;
    std::unordered_map<std::string, std::string> _typeFormats;
};

} // namespace brim
