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
} // namespace sql

// Statements run on the worker as one unit inside one transaction (a savepoint, so that it also
// nests in a transaction the caller opened): either every one of them takes effect or none does.
// The first statement that fails rolls the unit back and the rest do not run; "error" (an
// SQLErrorEvent) then reports it, with its position in failedIndex() (-1 when the transaction
// itself could not be opened or committed). Otherwise "result" follows, with one result per
// statement in order. Compiled texts are kept between executions.
class SQLBatch : public EventDispatcher, public std::enable_shared_from_this<SQLBatch> {
public:
    static std::shared_ptr<SQLBatch> create(std::shared_ptr<SQLConnection> connection);
    ~SQLBatch() override;

    // Throws rt::IllegalOperationError while executing.
    void add(std::string text, const Object& parameters);
    void clear();
    std::size_t size() const;

    // Throws rt::IllegalOperationError without statements or an open connection, or while executing.
    void execute();
    bool executing() const { return _executing; }
    const std::vector<std::shared_ptr<const SQLResult>>& results() const { return _results; }
    int failedIndex() const { return _failedIndex; }

private:
    explicit SQLBatch(std::shared_ptr<SQLConnection> connection);

    std::shared_ptr<SQLConnection> _connection;
    std::unique_ptr<sql::BatchItems> _items;
    std::vector<std::shared_ptr<const SQLResult>> _results;
    int _failedIndex {-1};
    bool _executing {false};
    std::shared_ptr<sql::BatchNatives> _natives;
    std::shared_ptr<IoChannel> _channel;
};

} // namespace rt
