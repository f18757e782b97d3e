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
#include <mutex>
#include <utility>

namespace rt {

namespace sql {

struct BatchItems {
    // A text is kept once for a run of statements that repeat it, as a unit of writes does.
    std::vector<std::string> texts;
    // Each statement's text (its place in texts) and parameters.
    std::vector<std::pair<std::size_t, Parameters>> statements;

    void clear()
    {
        texts.clear();
        statements.clear();
    }
};

// The parts the worker has run, handed back to be freed where they were made: freed on the
// worker, they took the allocator's lock from the thread still adding the next parts.
struct SpentParts {
    std::mutex mutex;
    std::vector<std::shared_ptr<BatchItems>> parts;

    void give(std::shared_ptr<BatchItems> items)
    {
        std::lock_guard lock(mutex);
        parts.push_back(std::move(items));
    }
    std::vector<std::shared_ptr<BatchItems>> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(parts, {});
    }
};

// The compiled statements of one batch object, by text; only the worker touches them.
struct BatchNatives {
    std::map<std::string, Statement> byText;
};

// One unit on the worker, from its savepoint to its release; only the worker touches it.
struct BatchRun {
    bool begun {false};
    bool ok {true};
    sql::Failure failure;
    int failedIndex {-1};
    std::size_t ran {0};
    std::vector<sql::ExecOutcome> outcomes;
};

} // namespace sql

namespace {

// Undoes the unit after a failure. A failure SQLite answers by rolling back the whole
// transaction itself leaves no savepoint to return to; that error is of no further interest.
void undo(sql::Database& db)
{
    db.execute("ROLLBACK TO brimble_batch");
    db.execute("RELEASE brimble_batch");
}

// Runs one part of the unit, opening it first; after a failure the rest of the unit is skipped.
void runPart(
    const std::shared_ptr<sql::Database>& db, sql::BatchNatives& natives, sql::BatchRun& run, sql::BatchItems& items)
{
    if (!run.ok)
        return;
    if (!run.begun) {
        sql::ExecOutcome begun = db ? db->execute("SAVEPOINT brimble_batch") : sql::ExecOutcome {};
        if (!db || !begun.ok) {
            run.ok = false;
            run.failure = db ? std::move(begun.failure) : sql::notOpenFailure("execute");
            return;
        }
        run.begun = true;
    }
    // Reserved once for the first part, then grown as a vector grows: parts keep arriving.
    if (run.outcomes.empty())
        run.outcomes.reserve(items.statements.size());
    sql::Statement* statement = nullptr;
    std::size_t statementText = items.texts.size();
    for (auto& [textIndex, parameters] : items.statements) {
        const std::string& text = items.texts[textIndex];
        if (textIndex != statementText) {
            statement = &natives.byText[text];
            statementText = textIndex;
        }
        sql::ExecOutcome one = statement->execute(db, text, parameters);
        if (!one.ok) {
            undo(*db);
            run.ok = false;
            run.failure = std::move(one.failure);
            run.failedIndex = static_cast<int>(run.ran);
            run.outcomes.clear();
            return;
        }
        ++run.ran;
        run.outcomes.push_back(std::move(one));
    }
}

void finish(const std::shared_ptr<sql::Database>& db, sql::BatchRun& run)
{
    if (!run.ok)
        return;
    if (!run.begun) {
        // A unit of no statement still opens and closes, as one with statements would.
        sql::BatchItems none;
        sql::BatchNatives natives;
        runPart(db, natives, run, none);
        if (!run.ok)
            return;
    }
    sql::ExecOutcome committed = db->execute("RELEASE brimble_batch");
    if (!committed.ok) {
        // Only the outermost release commits, and only it can fail: nothing of the unit is kept.
        db->execute("ROLLBACK");
        run.ok = false;
        run.failure = std::move(committed.failure);
        run.outcomes.clear();
    }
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
    , _spent(std::make_shared<sql::SpentParts>())
    , _channel(IoChannel::create())
{
}

SQLBatch::~SQLBatch()
{
    _channel->detach();
    // A unit left open keeps nothing.
    if (_run && _connection)
        rollback();
    // The compiled statements belong to the worker thread; they are released there.
    sql::Worker::shared().submit([natives = std::move(_natives)]() mutable { natives.reset(); });
}

std::size_t SQLBatch::size() const
{
    return _items->statements.size();
}

void SQLBatch::add(const std::string& text, const Object& parameters)
{
    // An open unit takes statements until it is committed.
    if (_executing && !_run)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    sql::Parameters cells;
    cells.reserve(parameters.size());
    for (const auto& [name, value] : parameters.entries())
        cells.emplace_back(name, sql::toCell(value));
    auto& texts = _items->texts;
    if (texts.empty() || texts.back() != text)
        texts.push_back(text);
    _items->statements.emplace_back(texts.size() - 1, std::move(cells));
}

void SQLBatch::clear()
{
    if (_executing)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    _items->clear();
}

void SQLBatch::execute()
{
    if (_executing)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    if (!_connection)
        throw IllegalOperationError("Error #3105: Operation is only allowed if a connection is open.", 3105);
    if (_items->statements.empty())
        throw IllegalOperationError("Error #3107: SQLBatch holds no statement to execute.", 3107);
    begin();
    commit();
}

const std::vector<std::shared_ptr<const SQLResult>>& SQLBatch::results() const
{
    if (!_outcomes.empty()) {
        _results.reserve(_outcomes.size());
        for (const auto& one : _outcomes)
            _results.push_back(sql::resultOf(one));
        _outcomes.clear();
    }
    return _results;
}

void SQLBatch::begin()
{
    if (_executing)
        throw IllegalOperationError("Error #3105: Operation is only allowed while SQLBatch.executing is false.", 3105);
    if (!_connection)
        throw IllegalOperationError("Error #3105: Operation is only allowed if a connection is open.", 3105);
    _executing = true;
    _results.clear();
    _outcomes.clear();
    _failedIndex = -1;
    _channel->attachCurrentLoop();
    _run = std::make_shared<sql::BatchRun>();
}

void SQLBatch::requireOpen() const
{
    if (!_run)
        throw IllegalOperationError("Error #3105: Operation is only allowed while a unit is open.", 3105);
    if (!_connection)
        throw IllegalOperationError("Error #3105: Operation is only allowed if a connection is open.", 3105);
}

void SQLBatch::send()
{
    requireOpen();
    if (_items->statements.empty())
        return;
    auto items = std::make_shared<sql::BatchItems>(std::move(*_items));
    _items->clear();
    sql::Worker::shared().submit(
        [db = _connection->database(), natives = _natives, run = _run, items, spent = _spent]() mutable {
            runPart(db, *natives, *run, *items);
            spent->give(std::move(items));
        });
    // What the worker is done with is freed here; the room of one part takes the next.
    std::vector<std::shared_ptr<sql::BatchItems>> done = _spent->take();
    if (!done.empty()) {
        done.back()->clear();
        std::swap(*_items, *done.back());
    }
}

void SQLBatch::commit()
{
    requireOpen();
    // Freed here, as send() frees them.
    _spent->take();
    auto items = std::make_shared<sql::BatchItems>(std::move(*_items));
    _items->clear();
    std::weak_ptr<SQLBatch> self = weak_from_this();
    sql::Worker::shared().submit(
        [db = _connection->database(), natives = _natives, run = std::move(_run), items, channel = _channel, self] {
            runPart(db, *natives, *run, *items);
            finish(db, *run);
            channel->post([self, run] {
                auto me = self.lock();
                if (!me)
                    return;
                me->_executing = false;
                if (!run->ok) {
                    me->_failedIndex = run->failedIndex;
                    me->dispatchEvent(sql::errorEventOf(run->failure));
                    return;
                }
                me->_outcomes = std::move(run->outcomes);
                me->dispatchEvent(std::make_shared<SQLEvent>(SQLEvent::RESULT));
            });
        });
}

void SQLBatch::rollback()
{
    requireOpen();
    _items->clear();
    _executing = false;
    sql::Worker::shared().submit([db = _connection->database(), run = std::move(_run)] {
        if (run->ok && run->begun && db)
            undo(*db);
    });
}

} // namespace rt
