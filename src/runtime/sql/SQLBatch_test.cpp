/*
 * Drives SQLBatch against a real connection, with the worker running the SQL and a manual loop
 * delivering the events. Each test queues statements, hands them over with execute() or in parts,
 * then turns the loop until a listener has written the outcome. What the table holds afterwards is
 * read through the same batch, so that read queues behind the work under test and replaces the
 * batch's results.
 */
#include "runtime/sql/SQLBatch.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/sql/SQLConnection.h"
#include "runtime/sql/SQLError.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLEvent.h"
#include "runtime/sql/SQLStatement.h"
#include "runtime/sql/SqlWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace {

using namespace rt;

class SQLBatchTest : public ::testing::Test {
protected:
    // Opens the connection, hooks both outcomes of the batch and creates the table. A fatal
    // assertion here makes gtest skip the test body, so the tests can rely on an open connection
    // and an empty table t.
    void SetUp() override
    {
        connection = SQLConnection::create();
        bool opened = false;
        connection->addEventListener(SQLEvent::OPEN, [&] { opened = true; });
        connection->openAsync(nullptr);
        ASSERT_TRUE(loop->runUntil([&] { return opened; }, 10000));
        batch = SQLBatch::create(connection);
        batch->addEventListener(SQLEvent::RESULT, [this] { outcome = "result"; });
        batch->addEventListener(SQLErrorEvent::ERROR, [this](SQLErrorEvent& e) {
            outcome = "error";
            error = e.error();
        });
        add("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
        ASSERT_EQ(run(), "result");
    }

    // Queues a statement on the shared batch. An undefined name binds no parameter, while
    // Value::null() is not undefined and binds :name to NULL, which is how the tests break the NOT
    // NULL column.
    void add(const std::string& text, Value name = Value())
    {
        auto parameters = Object::create();
        if (!name.isUndefined())
            parameters->set(":name", name);
        batch->add(text, *parameters);
    }
    // Executes what is queued and returns "result" or "error". Clearing the outcome first keeps
    // the previous run's answer from ending the wait at once.
    std::string run()
    {
        outcome.clear();
        batch->execute();
        // The worker may already be done here, but its answer is posted to the loop, which does
        // not turn until runUntil().
        EXPECT_TRUE(outcome.empty()) << "nothing is delivered inside execute()";
        EXPECT_TRUE(loop->runUntil([&] { return !outcome.empty(); }, 10000));
        return outcome;
    }
    // Runs a connection operation and waits for its event.
    void connectionStep(std::string_view event, const std::function<void()>& operation)
    {
        bool reported = false;
        auto id = connection->addEventListener(event, [&] { reported = true; });
        operation();
        EXPECT_TRUE(loop->runUntil([&] { return reported; }, 10000)) << event;
        // The listener refers to a local of this call, so it must be gone before the function
        // returns.
        connection->removeEventListener(id);
    }
    // Reads the table in insertion order by executing the batch once more. The queue must be empty
    // beforehand, or at(0) would be another statement's result; results and failedIndex() of the
    // previous run are lost.
    std::vector<std::string> names()
    {
        add("SELECT name FROM t ORDER BY id");
        EXPECT_EQ(run(), "result");
        std::vector<std::string> out;
        const Value& rows = batch->results().at(0)->data();
        if (rows.isArray())
            for (const auto& row : rows.asArray()->items)
                out.push_back(row.get("name").toString());
        return out;
    }

    // Declared first and so destroyed last, after the batch and the connection that attach their
    // channels to the current loop.
    rt::testing::ManualLoop loop;
    std::shared_ptr<SQLConnection> connection;
    std::shared_ptr<SQLBatch> batch;
    std::string outcome;
    // The last error delivered. run() does not reset it, so it says something about a run only
    // when that run returned "error".
    std::shared_ptr<const SQLError> error;
};

TEST_F(SQLBatchTest, ResultsComeBackOnePerStatementInOrder)
{
    add("INSERT INTO t (name) VALUES (:name)", Value("a"));
    add("INSERT INTO t (name) VALUES (:name)", Value("b"));
    add("SELECT name FROM t ORDER BY id");
    add("INSERT INTO t (name) VALUES (:name)", Value("c"));
    ASSERT_EQ(run(), "result");
    const auto& results = batch->results();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0]->lastInsertRowID(), 1);
    EXPECT_EQ(results[1]->lastInsertRowID(), 2);
    ASSERT_TRUE(results[2]->data().isArray()) << "a read inside the unit sees the writes before it";
    EXPECT_EQ(results[2]->data().asArray()->length(), 2u);
    EXPECT_EQ(results[3]->rowsAffected(), 1);
    EXPECT_EQ(batch->size(), 0u) << "an execution takes the statements";
    // Comes last because names() starts a new unit, and begin() empties the vector that `results`
    // refers to.
    EXPECT_EQ(names(), (std::vector<std::string> {"a", "b", "c"}));
}

// A failure in the middle undoes the statements before it and skips the ones after it, also
// inside a transaction the caller opened, which stays open and keeps its own writes.
TEST_F(SQLBatchTest, AFailureInTheMiddleKeepsNothingOfTheUnit)
{
    for (bool outer : {false, true}) {
        SCOPED_TRACE(outer ? "inside a transaction" : "on its own");
        // Each pass starts from an empty table, whatever the pass before it left.
        add("DELETE FROM t");
        ASSERT_EQ(run(), "result");
        if (outer) {
            connectionStep(SQLEvent::BEGIN, [&] { connection->begin(); });
            // Runs as a unit of its own inside the caller's transaction. Its savepoint is released
            // before the failing unit opens, so the later rollback does not reach this row.
            add("INSERT INTO t (name) VALUES (:name)", Value("before"));
            ASSERT_EQ(run(), "result");
        }
        add("INSERT INTO t (name) VALUES (:name)", Value("kept?"));
        // Position 1 of the unit: "kept?" has run as 0, so one statement is counted when this one
        // fails, and "after" at 2 is skipped.
        add("INSERT INTO t (name) VALUES (:name)", Value::null());
        add("INSERT INTO t (name) VALUES (:name)", Value("after"));
        ASSERT_EQ(run(), "error");
        EXPECT_EQ(batch->failedIndex(), 1);
        ASSERT_TRUE(error);
        EXPECT_NE(error->details().find("NOT NULL"), std::string::npos) << error->details();
        EXPECT_TRUE(batch->results().empty());
        // Returning to the savepoint ends the unit only; a transaction the caller began is still
        // open, and without one nothing remains open.
        EXPECT_EQ(connection->inTransaction(), outer);
        EXPECT_EQ(names(), outer ? std::vector<std::string> {"before"} : std::vector<std::string> {});
        if (outer) {
            connectionStep(SQLEvent::COMMIT, [&] { connection->commit(); });
        }
    }
}

// A unit handed over in parts runs them in order inside one transaction: a read sees the parts
// before it, results come back together, and a failure in a later part undoes the earlier ones.
TEST_F(SQLBatchTest, AUnitHandedOverInPartsRunsAsOne)
{
    outcome.clear();
    batch->begin();
    add("INSERT INTO t (name) VALUES (:name)", Value("a"));
    add("INSERT INTO t (name) VALUES (:name)", Value("b"));
    batch->send();
    add("SELECT name FROM t ORDER BY id");
    batch->send();
    // Nothing was added since the last send(), so this one returns without a job and must not
    // disturb the positions of the results.
    batch->send();
    add("INSERT INTO t (name) VALUES (:name)", Value("c"));
    batch->commit();
    EXPECT_TRUE(outcome.empty());
    ASSERT_TRUE(loop->runUntil([&] { return !outcome.empty(); }, 10000));
    ASSERT_EQ(outcome, "result");
    const auto& results = batch->results();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[1]->lastInsertRowID(), 2);
    ASSERT_TRUE(results[2]->data().isArray());
    // The read sits in the second part and sees "a" and "b" from the first, but not "c", which
    // arrives with commit().
    EXPECT_EQ(results[2]->data().asArray()->length(), 2u);
    EXPECT_EQ(results[3]->lastInsertRowID(), 3);
    EXPECT_EQ(names(), (std::vector<std::string> {"a", "b", "c"}));

    add("DELETE FROM t");
    ASSERT_EQ(run(), "result");
    outcome.clear();
    batch->begin();
    add("INSERT INTO t (name) VALUES (:name)", Value("sent"));
    batch->send();
    add("INSERT INTO t (name) VALUES (:name)", Value("next"));
    add("INSERT INTO t (name) VALUES (:name)", Value::null());
    batch->send();
    add("INSERT INTO t (name) VALUES (:name)", Value("after"));
    // The failure has already happened in the second part or will before this job runs; the last
    // part is then skipped, and the error is reported once, from the job commit() submits.
    batch->commit();
    ASSERT_TRUE(loop->runUntil([&] { return !outcome.empty(); }, 10000));
    ASSERT_EQ(outcome, "error");
    // "sent" is 0, "next" is 1 and the null is 2. Counted within its own part, the null would be
    // 1.
    EXPECT_EQ(batch->failedIndex(), 2) << "counted across the parts";
    EXPECT_TRUE(batch->results().empty());
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_EQ(names(), std::vector<std::string> {});
}

// Parts the worker has run before the next ones are added come back to be freed, and their room
// takes the next part: nothing of them is lost or run twice.
TEST_F(SQLBatchTest, PartsRunBeforeTheNextAreAddedKeepTheirOrder)
{
    // The worker runs its jobs in order: once this one has run, so has every part sent before it.
    const auto workerDone = [] {
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        sql::Worker::shared().submit([&ran] { ran.set_value(); });
        done.wait();
    };
    outcome.clear();
    batch->begin();
    for (std::string name : {"a", "b", "c"}) {
        add("INSERT INTO t (name) VALUES (:name)", Value(name));
        add("INSERT INTO t (name) VALUES (:name)", Value(name + "2"));
        batch->send();
        // With the part finished and handed back, a later send() or commit() is certain to find
        // it. send() clears such a part before reusing its room; without that, "a" and "a2" would
        // be queued again and the count would pass 6.
        workerDone();
    }
    // No statement is left to hand over, yet the call is needed: it releases the savepoint and
    // posts the result.
    batch->commit();
    ASSERT_TRUE(loop->runUntil([&] { return !outcome.empty(); }, 10000));
    ASSERT_EQ(outcome, "result");
    EXPECT_EQ(batch->results().size(), 6u);
    EXPECT_EQ(names(), (std::vector<std::string> {"a", "a2", "b", "b2", "c", "c2"}));
}

// A unit dropped while open, by rollback() or with its batch, keeps nothing and reports nothing.
TEST_F(SQLBatchTest, AnOpenUnitDroppedKeepsNothing)
{
    outcome.clear();
    batch->begin();
    EXPECT_TRUE(batch->open());
    add("INSERT INTO t (name) VALUES (:name)", Value("dropped"));
    batch->send();
    // The undo is queued behind the part just sent, while open() and executing() turn false at
    // once, without waiting for the worker.
    batch->rollback();
    EXPECT_FALSE(batch->open());
    EXPECT_FALSE(batch->executing());

    auto other = SQLBatch::create(connection);
    other->begin();
    auto parameters = Object::create();
    parameters->set(":name", Value("gone"));
    other->add("INSERT INTO t (name) VALUES (:name)", *parameters);
    other->send();
    // Drops the only reference to the batch, whose destructor rolls back the unit still open.
    other.reset();

    // This read is queued after both undo jobs, so it sees the table as they left it.
    EXPECT_EQ(names(), std::vector<std::string> {});
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_THROW(batch->send(), IllegalOperationError) << "no unit is open";
    EXPECT_THROW(batch->commit(), IllegalOperationError);
    EXPECT_THROW(batch->rollback(), IllegalOperationError);
}

// SetUp's own run took the CREATE statement, so the first execute() finds an empty queue. After
// that, executing() stays true until the outcome is delivered on the loop, even if the worker
// finishes sooner, which makes both later refusals independent of timing.
TEST_F(SQLBatchTest, RefusesAnEmptyOrASecondExecution)
{
    EXPECT_THROW(batch->execute(), IllegalOperationError);
    add("SELECT 1");
    batch->execute();
    EXPECT_THROW(batch->execute(), IllegalOperationError);
    EXPECT_THROW(add("SELECT 2"), IllegalOperationError);
    // Only the delivered outcome clears the flag, so the loop has to turn for this to become true.
    EXPECT_TRUE(loop->runUntil([&] { return !batch->executing(); }, 10000));
}

} // namespace
