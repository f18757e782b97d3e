#include "runtime/sql/SQLBatch.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/sql/SQLConnection.h"
#include "runtime/sql/SQLError.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLEvent.h"
#include "runtime/sql/SqlValues.h"
#include "runtime/sql/SqlWorker.h"
#include "runtime/values/Error.h"

#include <map>

namespace rt {

namespace sql {

struct BatchItems {
    std::vector<std::pair<std::string, Parameters>> statements;
};

// The compiled statements of one batch object, by text; only the worker touches them.
struct BatchNatives {
    std::map<std::string, Statement> byText;
};

} // namespace sql

namespace {

struct BatchOutcome {
    bool ok {true};
    sql::Failure failure;
    int failedIndex {-1};
    std::vector<sql::ExecOutcome> outcomes;
};

// Undoes the unit after a failure. A failure SQLite answers by rolling back the whole
// transaction itself leaves no savepoint to return to; that error is of no further interest.
void undo(sql::Database& db)
{
    db.execute("ROLLBACK TO brimble_batch");
    db.execute("RELEASE brimble_batch");
}

BatchOutcome runBatch(const std::shared_ptr<sql::Database>& db, sql::BatchNatives& natives, sql::BatchItems& items)
{
    BatchOutcome out;
    sql::ExecOutcome begun = db ? db->execute("SAVEPOINT brimble_batch") : sql::ExecOutcome {};
    if (!db || !begun.ok) {
        out.ok = false;
        out.failure = db ? begun.failure
                         : sql::Failure {3104, "Error #3104: A SQLConnection must be open to perform this operation.",
                               "", "execute", -1, {}};
        return out;
    }
    out.outcomes.reserve(items.statements.size());
    for (std::size_t i = 0; i < items.statements.size(); ++i) {
        const auto& [text, parameters] = items.statements[i];
        sql::ExecOutcome one = natives.byText[text].execute(db, text, parameters);
        if (!one.ok) {
            undo(*db);
            out.ok = false;
            out.failure = std::move(one.failure);
            out.failedIndex = static_cast<int>(i);
            out.outcomes.clear();
            return out;
        }
        out.outcomes.push_back(std::move(one));
    }
    sql::ExecOutcome committed = db->execute("RELEASE brimble_batch");
    if (!committed.ok) {
        // Only the outermost release commits, and only it can fail: nothing of the unit is kept.
        db->execute("ROLLBACK");
        out.ok = false;
        out.failure = std::move(committed.failure);
        out.outcomes.clear();
    }
    return out;
}

} // namespace

std::shared_ptr<SQLBatch> SQLBatch::create(std::shared_ptr<SQLConnection> connection)
{
    return std::shared_ptr<SQLBatch>(new SQLBatch(std::move(connection)));
}

SQLBatch::SQLBatch(std::shared_ptr<SQLConnection> connection)
    : _connection(std::move(connection))
    , _items(std::make_unique<sql::BatchItems>())
    , _natives(std::make_shared<sql::BatchNatives>())
    , _channel(IoChannel::create())
{
}

SQLBatch::~SQLBatch()
{
    _channel->detach();
    // The compiled statements belong to the worker thread; they are released there.
    sql::Worker::shared().submit([natives = std::move(_natives)]() mutable { natives.reset(); });
}

std::size_t SQLBatch::size() const
{
    return _items->statements.size();
}

void SQLBatch::add(std::string text, const Object& parameters)
{
    if (_executing)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    sql::Parameters cells;
    cells.reserve(parameters.size());
    for (const auto& [name, value] : parameters.entries())
        cells.emplace_back(name, sql::toCell(value));
    _items->statements.emplace_back(std::move(text), std::move(cells));
}

void SQLBatch::clear()
{
    if (_executing)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    _items->statements.clear();
}

void SQLBatch::execute()
{
    if (_executing)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    if (!_connection)
        throw IllegalOperationError("Error #3105: Operation is only allowed if a connection is open.", 3105);
    if (_items->statements.empty())
        throw IllegalOperationError("Error #3107: SQLBatch holds no statement to execute.", 3107);
    _executing = true;
    _results.clear();
    _failedIndex = -1;
    _channel->attachCurrentLoop();
    auto items = std::make_shared<sql::BatchItems>(std::move(*_items));
    _items->statements.clear();
    std::weak_ptr<SQLBatch> self = weak_from_this();
    sql::Worker::shared().submit(
        [db = _connection->database(), natives = _natives, items, channel = _channel, self] {
            BatchOutcome outcome = runBatch(db, *natives, *items);
            channel->post([self, outcome = std::move(outcome)] {
                auto me = self.lock();
                if (!me)
                    return;
                me->_executing = false;
                if (!outcome.ok) {
                    me->_failedIndex = outcome.failedIndex;
                    me->dispatchEvent(sql::errorEventOf(outcome.failure));
                    return;
                }
                me->_results.reserve(outcome.outcomes.size());
                for (const auto& one : outcome.outcomes)
                    me->_results.push_back(sql::resultOf(one));
                me->dispatchEvent(std::make_shared<SQLEvent>(SQLEvent::RESULT));
            });
        });
}

} // namespace rt
