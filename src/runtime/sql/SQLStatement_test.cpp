/*
 * Exercises SQLConnection and SQLStatement end to end against real SQLite files, with the real
 * worker thread and a loop that turns only when a test pumps it. Each test gets its own folder and
 * connection from the fixture, calls open() first unless it tests the open itself, and then mostly
 * uses run(), which executes one statement and waits for its "result" or "error". Tests about
 * ordering, transactions or dropped statements call execute() directly and pump later. The flags
 * `opened` and `connectionError` are set by listeners and stay set, so a test that waits for a
 * second event must reset them first.
 */
#include "runtime/loop/ManualLoop.h"
#include "runtime/sql/SQLConnection.h"
#include "runtime/sql/SQLError.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLEvent.h"
#include "runtime/sql/SQLStatement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace rt;

class SQLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path()
            / ("brimble-sql-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run may still be there.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        connection = SQLConnection::create();
        connection->addEventListener(SQLEvent::OPEN, [this] { opened = true; });
        connection->addEventListener(SQLErrorEvent::ERROR, [this](SQLErrorEvent& e) { connectionError = e.error(); });
    }
    void TearDown() override
    {
        // The fixture lets go of its connection before the folder under it is removed.
        connection.reset();
        std::filesystem::remove_all(dir);
    }

    // Waits for the SQL worker's completions; the loop clock does not move.
    bool pumpUntil(const std::function<bool()>& done) { return loop->runUntil(done, 10000); }

    // Opens data.db in the test's folder and waits for either outcome, so that a failed open ends
    // the wait at once. A failed ASSERT leaves this helper only, not the test that called it.
    void open()
    {
        File file((dir / "data.db").string());
        connection->openAsync(&file, SQLMode::CREATE, false, 1024);
        ASSERT_TRUE(pumpUntil([this] { return opened || connectionError; }));
        ASSERT_TRUE(opened);
    }

    // What one execution reported: `result` or `error` is set, and neither when the wait ran out.
    struct Outcome {
        std::shared_ptr<const SQLResult> result;
        std::shared_ptr<const SQLError> error;
        bool done {false};
    };

    std::shared_ptr<SQLStatement> statement(const std::string& text)
    {
        auto s = SQLStatement::create();
        s->setSqlConnection(connection);
        s->setText(text);
        return s;
    }

    // Executes and waits for this execution's outcome.
    Outcome run(const std::shared_ptr<SQLStatement>& s)
    {
        auto outcome = std::make_shared<Outcome>();
        // This listener holds `s`, so the statement owns itself through its own listener until the
        // removal below breaks the cycle.
        auto ok = s->addEventListener(SQLEvent::RESULT, [outcome, s] {
            outcome->result = s->getResult();
            outcome->done = true;
        });
        auto bad = s->addEventListener(SQLErrorEvent::ERROR, [outcome](SQLErrorEvent& e) {
            outcome->error = e.error();
            outcome->done = true;
        });
        s->execute();
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
        // Both listeners must go before the statement is run again, or the next execution would
        // also write into this outcome.
        s->removeEventListener(ok);
        s->removeEventListener(bad);
        return *outcome;
    }
    Outcome run(const std::string& text) { return run(statement(text)); }

    rt::testing::ManualLoop loop;
    std::filesystem::path dir;
    std::shared_ptr<SQLConnection> connection;
    bool opened {false};
    std::shared_ptr<const SQLError> connectionError;
};

TEST_F(SQLTest, ResultsArriveOnLaterTurnsInSubmissionOrder)
{
    open();
    ASSERT_FALSE(run("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)").error);
    std::vector<std::string> order;
    std::vector<std::shared_ptr<SQLStatement>> statements;
    for (int i = 0; i < 5; ++i) {
        // The third statement names a table that does not exist, so one failure sits among four
        // inserts that succeed.
        auto s = statement(i == 2 ? "INSERT INTO nowhere VALUES (1)" : "INSERT INTO t (name) VALUES (:name)");
        s->parameters().set(":name", Value("n" + std::to_string(i)));
        s->addEventListener(SQLEvent::RESULT, [&order, i] { order.push_back("result " + std::to_string(i)); });
        s->addEventListener(SQLErrorEvent::ERROR, [&order, i] { order.push_back("error " + std::to_string(i)); });
        statements.push_back(s);
    }
    for (auto& s : statements)
        s->execute();
    // The worker may have finished some of these already, but the loop has not turned since, so no
    // completion has been delivered and the first statement still counts as executing.
    EXPECT_TRUE(statements[0]->executing());
    EXPECT_TRUE(order.empty()) << "nothing is delivered inside execute()";
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<std::string> {"result 0", "result 1", "error 2", "result 3", "result 4"}));

    // The inserts 0, 1, 3 and 4 went in, which makes four rows.
    auto rows = run("SELECT name FROM t ORDER BY id").result;
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->data().isArray());
    EXPECT_EQ(rows->data().asArray()->length(), 4u) << "a failed statement does not stop the ones after it";
}

TEST_F(SQLTest, NamedParametersKeepTheirPrefixAndPersistBetweenExecutions)
{
    open();
    ASSERT_FALSE(run("CREATE TABLE m (id TEXT PRIMARY KEY, flag BOOLEAN, score REAL, count INTEGER, note TEXT)").error);
    auto insert = statement(
        "INSERT OR REPLACE INTO m (id, flag, score, count, note) VALUES (:id, :flag, :score, :count, :note)");
    // The key includes the colon, just as the name is written in the SQL text.
    insert->parameters().set(":id", Value("a"));
    insert->parameters().set(":flag", Value(true));
    insert->parameters().set(":score", Value(1.5));
    insert->parameters().set(":count", Value(7));
    insert->parameters().set(":note", Value::null());
    auto first = run(insert);
    ASSERT_FALSE(first.error) << first.error->details();
    EXPECT_EQ(first.result->rowsAffected(), 1);
    // Only the id changes: the other parameters stay from the first execution.
    insert->parameters().set(":id", Value("b"));
    ASSERT_FALSE(run(insert).error);

    // `flag` is read twice: typeof() shows what SQLite stores, the integer 1, while the plain
    // column comes back as a Boolean because it is declared BOOLEAN.
    auto select = statement("SELECT id, flag, score, count, note, typeof(flag) AS stored FROM m WHERE id = :id");
    select->parameters().set(":id", Value("b"));
    auto found = run(select);
    ASSERT_FALSE(found.error);
    ASSERT_TRUE(found.result->data().isArray());
    ASSERT_EQ(found.result->data().asArray()->length(), 1u);
    Value row = found.result->data().at(0);
    EXPECT_TRUE(row["flag"].isBoolean());
    EXPECT_TRUE(row["flag"].asBoolean());
    EXPECT_EQ(row["stored"].asString(), "integer") << "a Boolean is stored as 1";
    EXPECT_TRUE(row["score"].isNumber());
    EXPECT_EQ(row["score"].asNumber(), 1.5);
    EXPECT_EQ(row["count"].asNumber(), 7);
    EXPECT_TRUE(row["note"].isNull());
    EXPECT_EQ(row["id"].asString(), "b");

    // Zero-based positional parameters too.
    auto positional = statement("SELECT ?1 + ?2 AS sum");
    // SQLite counts ?1 from one and the keys count from zero: "0" fills ?1 with 2 and "1" fills ?2
    // with 3, so the sum is 5.
    positional->parameters().set("0", Value(2));
    positional->parameters().set("1", Value(3));
    EXPECT_EQ(run(positional).result->data().at(0)["sum"].asNumber(), 5);
}

TEST_F(SQLTest, ValuesComeBackTypedByTheDeclaredColumnType)
{
    open();
    ASSERT_FALSE(run("CREATE TABLE t (b BOOLEAN, r REAL, i INTEGER, s TEXT)").error);
    // A TEXT value in a BOOLEAN column (as a column added later as TEXT holds) stays text.
    auto s = statement("INSERT INTO t VALUES (:b, :r, :i, :s)");
    s->parameters().set(":b", Value(false));
    // A whole number is sent as an integer; the REAL column turns it into a floating-point 3.
    s->parameters().set(":r", Value(3));
    s->parameters().set(":i", Value(2.0));
    // A number sent to a TEXT column is stored as text by SQLite's type affinity, so 12 comes back
    // as the string "12".
    s->parameters().set(":s", Value(12));
    ASSERT_FALSE(run(s).error);
    auto row = run("SELECT * FROM t").result->data().at(0);
    EXPECT_TRUE(row["b"].isBoolean());
    EXPECT_FALSE(row["b"].asBoolean());
    EXPECT_TRUE(row["r"].isNumber());
    EXPECT_EQ(row["r"].asNumber(), 3);
    EXPECT_EQ(row["i"].asNumber(), 2);
    ASSERT_TRUE(row["s"].isString());
    EXPECT_EQ(row["s"].asString(), "12");

    // The condition is false for every row. The execution still succeeds, so there is a result
    // object, and only its data is null rather than an empty array.
    auto none = run("SELECT * FROM t WHERE 0");
    ASSERT_TRUE(none.result);
    EXPECT_TRUE(none.result->data().isNull()) << "no row gives null data";
}

TEST_F(SQLTest, MissingColumnIsDetail2409WithTableAndColumn)
{
    open();
    ASSERT_FALSE(run("CREATE TABLE IF NOT EXISTS main.table_App (id TEXT PRIMARY KEY, fullTypeName TEXT)").error);
    auto insert = statement(
        "INSERT OR REPLACE INTO main.table_App (id, fullTypeName, _name) VALUES (:id, :fullTypeName, :_name)");
    insert->parameters().set(":id", Value("1"));
    insert->parameters().set(":fullTypeName", Value("pkg::App"));
    insert->parameters().set(":_name", Value("x"));
    // The table was created with `id` and `fullTypeName` only, so SQLite rejects the insert for
    // its third column, `_name`.
    auto failed = run(insert);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->detailID(), SQLError::MISSING_COLUMN_DETAIL_ID);
    ASSERT_EQ(failed.error->detailArguments().size(), 2u);
    // The order of the arguments matters to callers: the table comes first and the column second,
    // and the ALTER TABLE below relies on it.
    EXPECT_EQ(failed.error->detailArguments()[1], "_name");
    EXPECT_EQ(failed.error->errorID(), 3115);
    EXPECT_FALSE(failed.error->message().empty());
    EXPECT_EQ(failed.error->details(), "table main.table_App has no column named _name");

    // The repair the model database makes with the two arguments works, and the same
    // statement then succeeds with its kept parameters.
    const auto& args = failed.error->detailArguments();
    // The arguments go into the text as they are, so the first must be usable as a table name in
    // SQL and the second as a column name; here the text ends in "ADD _name TEXT".
    ASSERT_FALSE(run("ALTER TABLE " + args[0] + " ADD " + args[1] + " TEXT").error);
    auto retried = run(insert);
    ASSERT_FALSE(retried.error);
    EXPECT_EQ(run("SELECT _name FROM table_App").result->data().at(0)["_name"].asString(), "x");

    // A syntax error offers nothing a caller could repair, so the detail id is -1 and there are no
    // arguments.
    auto other = run("SELEKT 1");
    ASSERT_TRUE(other.error);
    EXPECT_EQ(other.error->detailID(), -1);
    EXPECT_TRUE(other.error->detailArguments().empty());
}

TEST_F(SQLTest, AWriteWithNoRoomLeftIsDetail2410)
{
    open();
    ASSERT_FALSE(run("CREATE TABLE t (v TEXT)").error);
    // A file that may not grow: the database's own stand-in for a full disk.
    auto pages = run("PRAGMA page_count");
    ASSERT_TRUE(pages.result);
    // The limit is set to the number of pages the file already has, so a write that needs one more
    // page fails.
    const auto count = pages.result->data().at(0)["page_count"].toNumber();
    ASSERT_FALSE(run("PRAGMA max_page_count = " + std::to_string(static_cast<int>(count))).error);
    // 64 * 1024 is 65536 characters, about 64 pages at the page size of 1024 that open() asks for,
    // far more than the existing pages can take.
    auto full = run("INSERT INTO t (v) VALUES ('" + std::string(64 * 1024, 'x') + "')");
    ASSERT_TRUE(full.error);
    EXPECT_EQ(full.error->detailID(), SQLError::DISK_FULL_DETAIL_ID);
    EXPECT_EQ(full.error->details(), "database or disk is full");
    // What does fit is still written: the file is sound.
    EXPECT_FALSE(run("DELETE FROM t").error);
    // An unrelated failure afterwards has no detail id, so the disk-full one does not stick to the
    // connection.
    EXPECT_EQ(run("SELEKT 1").error->detailID(), -1);
}

TEST_F(SQLTest, SchemaListsTablesWithTheirColumns)
{
    open();
    bool schema = false;
    connection->addEventListener(SQLEvent::SCHEMA, [&] { schema = true; });
    connection->loadSchema();
    ASSERT_TRUE(pumpUntil([&] { return schema || connectionError; }));
    // An empty database still gives a result object, with no tables in it; null would mean that no
    // schema had been loaded.
    ASSERT_TRUE(connection->getSchemaResult());
    EXPECT_TRUE(connection->getSchemaResult()->tables.empty());

    ASSERT_FALSE(run("CREATE TABLE b (id TEXT PRIMARY KEY, flag BOOLEAN)").error);
    ASSERT_FALSE(run("CREATE TABLE a (x REAL)").error);
    // The listener stays registered and the first load left the flag true; without the reset the
    // wait would be over before the second load had reported.
    schema = false;
    connection->loadSchema();
    ASSERT_TRUE(pumpUntil([&] { return schema; }));
    const auto& tables = connection->getSchemaResult()->tables;
    ASSERT_EQ(tables.size(), 2u);
    // "b" was created before "a" and is listed first, so these tables come in order of creation
    // and not by name.
    EXPECT_EQ(tables[0].name, "b");
    EXPECT_EQ(tables[1].name, "a");
    ASSERT_EQ(tables[0].columns.size(), 2u);
    EXPECT_EQ(tables[0].columns[0].name, "id");
    EXPECT_TRUE(tables[0].columns[0].primaryKey);
    EXPECT_EQ(tables[0].columns[1].dataType, "BOOLEAN");
}

TEST_F(SQLTest, TransactionsAndClose)
{
    open();
    ASSERT_FALSE(run("CREATE TABLE t (v INTEGER)").error);
    std::vector<std::string> events;
    // Each listener appends its own event type, so `events` records the order of delivery and its
    // size tells how far the connection has come.
    for (auto type : {SQLEvent::BEGIN, SQLEvent::COMMIT, SQLEvent::ROLLBACK, SQLEvent::CLOSE})
        connection->addEventListener(type, [&events, type] { events.emplace_back(type); });
    // Nothing is awaited between begin, insert and rollback: the worker's order of execution alone
    // puts the insert inside the transaction.
    connection->begin();
    auto insert = statement("INSERT INTO t VALUES (1)");
    insert->execute();
    connection->rollback();
    // Two events, "begin" and "rollback"; the insert reports on its own statement and is not
    // counted here.
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 2; }));
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_TRUE(run("SELECT * FROM t").result->data().isNull()) << "rolled back";

    connection->begin();
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 3; }));
    // Checked between the "begin" and "commit" events, while the transaction is open.
    EXPECT_TRUE(connection->inTransaction());
    run(insert);
    connection->commit();
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 4; }));
    // The same insert ran twice, but the first run was rolled back, so the count is 1.
    EXPECT_EQ(run("SELECT count(*) AS n FROM t").result->data().at(0)["n"].asNumber(), 1);

    connection->close();
    // False as soon as close() returns, before the "close" event has been delivered.
    EXPECT_FALSE(connection->connected());
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 5; }));
    EXPECT_EQ(events, (std::vector<std::string> {"begin", "rollback", "begin", "commit", "close"}));
    // The statement still holds its connection, so execute() does not throw; the failure arrives
    // as an "error" event with the number 3104.
    auto after = run(insert);
    ASSERT_TRUE(after.error) << "a closed connection runs nothing";
    EXPECT_EQ(after.error->errorID(), 3104);
}

// Statements kept compiled once held SQLite's database open past the close event, its log
// unmerged: a file replaced then was read through the old log.
TEST_F(SQLTest, ACloseWithStatementsStillHeldClosesTheFile)
{
    open();
    // In WAL mode SQLite writes changes to data.db-wal first, and merges and deletes that log when
    // the last connection to the file closes.
    ASSERT_FALSE(run("PRAGMA journal_mode=WAL").error);
    ASSERT_FALSE(run("CREATE TABLE t (v INTEGER)").error);
    // Both statements live until the end of the test, so they are still held when the connection
    // closes.
    auto insert = statement("INSERT INTO t VALUES (1)");
    auto select = statement("SELECT v FROM t");
    ASSERT_FALSE(run(insert).error);
    ASSERT_FALSE(run(select).error);
    // Proves that the log exists before the close; otherwise its absence afterwards would show
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(dir / "data.db-wal"));

    bool closed = false;
    connection->addEventListener(SQLEvent::CLOSE, [&] { closed = true; });
    connection->close();
    ASSERT_TRUE(pumpUntil([&] { return closed; }));
    EXPECT_FALSE(std::filesystem::exists(dir / "data.db-wal")) << "the log merged into the file and gone";
    EXPECT_EQ(run(select).error->errorID(), 3104) << "a held statement runs nothing on the closed connection";

    // Still true from the first open; without the reset open() would stop waiting before the file
    // had been opened again.
    opened = false;
    open();
    auto again = run("SELECT count(*) AS n FROM t");
    ASSERT_FALSE(again.error);
    // The row written before the close is read back after the log is gone, so it did reach the
    // main file.
    EXPECT_EQ(again.result->data().at(0)["n"].asNumber(), 1);
    // Closed before the folder goes, so that the log is not taken away under the worker.
    closed = false;
    connection->close();
    ASSERT_TRUE(pumpUntil([&] { return closed; }));
}

TEST_F(SQLTest, OpenFailureIsAnErrorEvent)
{
    // A directory at the path cannot be opened as a database file.
    std::filesystem::create_directories(dir / "notafile");
    File file((dir / "notafile").string());
    connection->openAsync(&file);
    ASSERT_TRUE(pumpUntil([this] { return opened || connectionError; }));
    EXPECT_FALSE(opened);
    ASSERT_TRUE(connectionError);
    EXPECT_EQ(connectionError->errorID(), 3125);
    EXPECT_EQ(connectionError->operation(), "open");

    // A file that is not a database fails the open too.
    connectionError.reset();
    std::filesystem::path junk = dir / "junk.db";
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("this is not a database file, not at all, not even close to one", f);
    std::fclose(f);
    File bad(junk.string());
    // SQLite does not look at a file's header until it first reads the file, yet the failure must
    // show up for the open and not for a later statement.
    connection->openAsync(&bad, SQLMode::UPDATE);
    ASSERT_TRUE(pumpUntil([this] { return opened || connectionError; }));
    EXPECT_TRUE(connectionError);
}

TEST_F(SQLTest, StatementsDroppedWhileRunningDeliverNothing)
{
    open();
    bool delivered = false;
    {
        // The listener does not capture `s`, so the end of this block drops the last owner with
        // the execution still outstanding.
        auto s = statement("SELECT 1");
        s->addEventListener(SQLEvent::RESULT, [&] { delivered = true; });
        s->execute();
    }
    // Jobs run in the order they were submitted, so once this result is here the dropped
    // statement's job has run too; its completion found no statement left to report to.
    auto marker = run("SELECT 2");
    EXPECT_TRUE(marker.result);
    EXPECT_FALSE(delivered);
}

} // namespace
