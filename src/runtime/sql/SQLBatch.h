#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/sql/SQLResult.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

class IoChannel;
class SQLConnection;
class SQLError;
namespace sql {
struct BatchItems;
struct BatchNatives;
struct BatchRun;
struct ExecOutcome;
struct SpentParts;
} // namespace sql

// Statements run on the worker as one unit inside one transaction (a savepoint, so that it also
// nests in a transaction the caller opened): either every one of them takes effect or none does.
// The first statement that fails rolls the unit back and the rest do not run; "error" (an
// SQLErrorEvent) then reports it, with its position in failedIndex() (-1 when the transaction
// itself could not be opened or committed). Otherwise "result" follows, with one result per
// statement in order. Compiled texts are kept between executions.
//
// A unit can also be handed over in parts while it is still being filled: begin() opens it,
// send() gives the worker what was added so far (it starts on those while more are added), and
// commit() hands over the rest and closes it, with the same outcome as execute(). rollback()
// drops an open unit with nothing kept and nothing reported. Other statements of the connection
// must not run while a unit is open, since they would run inside its transaction.
class SQLBatch : public EventDispatcher, public std::enable_shared_from_this<SQLBatch> {
public:
    static std::shared_ptr<SQLBatch> create(std::shared_ptr<SQLConnection> connection);
    ~SQLBatch() override;

    // Throws rt::IllegalOperationError while executing, unless a unit is open.
    void add(const std::string& text, const Object& parameters);
    void clear();
    std::size_t size() const;

    // Throws rt::IllegalOperationError without statements or an open connection, or while executing.
    void execute();
    bool executing() const { return _executing; }
    const std::vector<std::shared_ptr<const SQLResult>>& results() const;
    int failedIndex() const { return _failedIndex; }

    // Each throws rt::IllegalOperationError without an open connection; begin() also while
    // executing, the others when no unit was begun.
    void begin();
    void send();
    void commit();
    void rollback();
    // Between begin() and commit() or rollback().
    bool open() const { return _run != nullptr; }

private:
    explicit SQLBatch(std::shared_ptr<SQLConnection> connection);
    void requireOpen() const;

    std::shared_ptr<SQLConnection> _connection;
    std::unique_ptr<sql::BatchItems> _items;
    // Results are built from the outcomes when first asked for: a caller that only needs to know
    // that the unit succeeded does not pay for one result per statement.
    mutable std::vector<std::shared_ptr<const SQLResult>> _results;
    mutable std::vector<sql::ExecOutcome> _outcomes;
    std::shared_ptr<sql::BatchRun> _run;
    int _failedIndex {-1};
    bool _executing {false};
    std::shared_ptr<sql::BatchNatives> _natives;
    std::shared_ptr<sql::SpentParts> _spent;
    std::shared_ptr<IoChannel> _channel;
};

} // namespace rt
