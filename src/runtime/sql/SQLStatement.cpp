/*
 * Runs a statement on the shared SQL worker and brings its outcome back to the loop. execute()
 * checks its preconditions and submits a job with copies of the text and parameters; the job posts
 * a completion that dispatches "result" or "error". _executing is set before the job is submitted
 * and cleared by the completion, and in between it blocks the setters and a second execute().
 */
#include "runtime/sql/SQLStatement.h"

#include "runtime/json/JSON.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/sql/SQLConnection.h"
#include "runtime/sql/SQLError.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLEvent.h"
#include "runtime/sql/SqlValues.h"
#include "runtime/sql/SqlWorker.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <cmath>

namespace rt {

std::shared_ptr<SQLStatement> SQLStatement::create()
{
    return std::shared_ptr<SQLStatement>(new SQLStatement());
}

SQLStatement::SQLStatement()
    : _native(std::make_shared<sql::Statement>())
    , _channel(IoChannel::create())
{
}

SQLStatement::~SQLStatement()
{
    _channel->detach();
    // The compiled statement belongs to the worker thread; it is released there.
    sql::Worker::shared().submit([native = std::move(_native)]() mutable { native.reset(); });
}

void SQLStatement::setText(std::string text)
{
    if (_executing)
        throw IllegalOperationError(
            "Error #3106: Property cannot be changed while SQLStatement.executing is true.", 3106);
    _text = std::move(text);
}

void SQLStatement::setSqlConnection(std::shared_ptr<SQLConnection> connection)
{
    if (_executing)
        throw IllegalOperationError(
            "Error #3106: Property cannot be changed while SQLStatement.executing is true.", 3106);
    _connection = std::move(connection);
}

void SQLStatement::execute(int prefetch)
{
    (void)prefetch; // every execution returns all its rows at once
    if (_executing)
        throw IllegalOperationError(
            "Error #3105: Operation is only allowed while SQLStatement.executing is false.", 3105);
    // A connection that has been closed still passes here; the execution then fails with an
    // "error" event.
    if (!_connection)
        throw IllegalOperationError("Error #3105: Operation is only allowed if a connection is open.", 3105);
    if (_text.empty())
        throw IllegalOperationError("Error #3107: SQLStatement.text must be set before execution.", 3107);
    _executing = true;
    _channel->attachCurrentLoop();
    sql::Parameters parameters;
    parameters.reserve(_parameters->size());
    // Converted on this side, so the worker never reads the parameter object and later changes to
    // it do not reach this execution.
    for (const auto& [name, value] : _parameters->entries())
        parameters.emplace_back(name, sql::toCell(value));
    // Weak, so that a queued job does not keep a dropped statement alive.
    std::weak_ptr<SQLStatement> self = weak_from_this();
    sql::Worker::shared().submit([db = _connection->database(), native = _native, text = _text,
                                     parameters = std::move(parameters), channel = _channel, self] {
        sql::ExecOutcome outcome = native->execute(db, text, parameters);
        channel->post([self, outcome = std::move(outcome)] {
            auto me = self.lock();
            if (!me)
                return;
            // Cleared before the dispatch, so a listener may change the text or call execute()
            // again.
            me->_executing = false;
            if (!outcome.ok) {
                me->dispatchEvent(sql::errorEventOf(outcome.failure));
                return;
            }
            // Reached on success only: after an error getResult() still gives the earlier result.
            me->_result = sql::resultOf(outcome);
            me->dispatchEvent(std::make_shared<SQLEvent>(SQLEvent::RESULT));
        });
    });
}

} // namespace rt
