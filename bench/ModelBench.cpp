// Models through the store and the model database beside raw SQLite: 10,000 model updates, each
// taken in by the store and written by the database's statement queue, beside 10,000 raw prepared
// inserts of the same rows in one transaction.
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/TextFileStorage.h"
#include "runtime/loop/Loop.h"
#include "runtime/reflect/Reflection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchRatio.h"

namespace benchmodels {

// Times writing the same rows along two paths: model objects going through the store into
// LocalDatabase, and prepared inserts made directly with SQLite. BenchUser is the model for the
// first path, and its reflected fields correspond to the _name, _score and _flag columns of the
// raw table. Each iteration works in a fresh directory, with setup and teardown outside the timed
// part. The database path is asynchronous, so a manual loop is run until a marker statement
// reports back.
class BenchUser : public brim::BrimModel {
    RT_CLASS(BenchUser)
public:
    explicit BenchUser(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }
    std::string _name;
    double _score {0};
    bool _flag {false};
};

RT_REFLECT(BenchUser, "com.corvane.brimsdk.bench::BenchUser", brim::BrimModel)
{
    // The field names are also the strings passed to changeProperty, so the two must be renamed
    // together.
    RT_FIELD(_name).internal();
    RT_FIELD(_score).internal();
    RT_FIELD(_flag).internal();
}

} // namespace benchmodels

namespace {

int countFrom(const char* variable, int fallback)
{
    const char* v = std::getenv(variable);
    // atoi gives 0 for text that is not a number, so unset, "abc", "0" and "-5" all lead to the
    // fallback, while "250" gives 250.
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}
// Read once at startup and used by both benchmarks, which keeps their row counts equal.
const int UPDATES = countFrom("BRIMBLE_MODELBENCH_UPDATES", 10000);

std::filesystem::path freshDirectory(const char* name)
{
    // The process id keeps simultaneous runs apart, and remove_all clears what an earlier process
    // with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_StoreAndDatabaseUpdates(benchmark::State& state)
{
    using benchmodels::BenchUser;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = freshDirectory("brimble-modelbench");
        rt::Loop loop(rt::Loop::Driver::Manual);
        // The loop is local to the iteration, so the previous one is kept and put back before this
        // one goes out of scope.
        rt::Loop* previous = rt::Loop::install(&loop);
        brim::LocalDatabase::resetForTesting();
        brim::LocalDatabase::setStorageManager(std::make_shared<brim::testing::TextFileStorage>(dir));
        brim::Store::resetForTesting();
        brim::BrimSignalQueue::resetForTesting();
        // Opened and idle, as a running program's database is: what the opening queued has run.
        bool opened = false;
        brim::LocalDatabase::executeStatementInQueue("SELECT 1")->onResult([&] { opened = true; });
        loop.runUntil([&] { return opened; }, 10000);
        state.ResumeTiming();

        brim::Store& store = brim::Store::instance();
        for (int i = 0; i < UPDATES; ++i) {
            auto user = std::make_shared<BenchUser>(std::to_string(i));
            // Each model is stored twice, first bare and then with three properties changed: 10000
            // models make 20000 updateModel calls.
            store.updateModel(user);
            user->changeProperty("_name", rt::Value("user " + std::to_string(i)));
            user->changeProperty("_score", rt::Value(i));
            user->changeProperty("_flag", rt::Value(i % 2 == 0));
            store.updateModel(user);
        }
        // Released before the marker is queued, so that writes set off by the signals stand ahead
        // of it.
        brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
        bool done = false;
        brim::LocalDatabase::executeStatementInQueue("SELECT 1")->onResult([&] { done = true; });
        // Waiting belongs to the timed part, since the queued writes run here. After a timeout the
        // teardown below still runs.
        if (!loop.runUntil([&] { return done; }, 600000))
            state.SkipWithError("the database did not finish");

        state.PauseTiming();
        auto closed = brim::LocalDatabase::closeForTesting();
        // Closing needs the loop too, so it must finish before the loop is replaced and the
        // directory deleted.
        loop.runUntil([&] { return closed->isComplete(); }, 10000);
        brim::Store::resetForTesting();
        brim::BrimSignalQueue::resetForTesting();
        brim::LocalDatabase::resetForTesting();
        brim::LocalDatabase::setStorageManager(nullptr);
        rt::Loop::install(previous);
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreAndDatabaseUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RawSQLiteInserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = freshDirectory("brimble-modelbench-raw");
        sqlite3* db = nullptr;
        sqlite3_open((dir / "data.db").string().c_str(), &db);
        // Set before the table is created, because SQLite fixes the page size once the database
        // has content.
        sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
            "CREATE TABLE IF NOT EXISTS main.table_BenchUser (id TEXT PRIMARY KEY, fullTypeName TEXT, _data TEXT, "
            "_name TEXT, _score REAL, _flag BOOLEAN)",
            nullptr, nullptr, nullptr);
        state.ResumeTiming();

        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
            "INSERT OR REPLACE INTO main.table_BenchUser (id, fullTypeName, _data, _name, _score, _flag) VALUES (?, ?, "
            "?, ?, ?, ?)",
            -1, &stmt, nullptr);
        // Without an explicit transaction SQLite would commit after each insert, and the commits
        // would dominate the time.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < UPDATES; ++i) {
            const std::string id = std::to_string(i);
            const std::string name = "user " + id;
            // SQLITE_TRANSIENT makes SQLite copy the text, as id and name die with this pass; the
            // type name below is a literal and needs no copy.
            sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, "com.corvane.brimsdk.bench::BenchUser", -1, SQLITE_STATIC);
            sqlite3_bind_null(stmt, 3);
            sqlite3_bind_text(stmt, 4, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(stmt, 5, i);
            sqlite3_bind_int(stmt, 6, i % 2 == 0);
            sqlite3_step(stmt);
            // A stepped statement must be reset before it can be bound again. Old bindings survive
            // the reset, but all six are set anew on each pass.
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Finalized before the close, since sqlite3_close refuses a connection that still has open
        // statements.
        sqlite3_finalize(stmt);

        state.PauseTiming();
        sqlite3_close(db);
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSQLiteInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // These names include the iteration count and time mode from the registrations, so changing
    // Iterations(3) means changing them too.
    const std::string ours = "BM_StoreAndDatabaseUpdates/iterations:3/real_time";
    const std::string raw = "BM_RawSQLiteInserts/iterations:3/real_time";
    times.printThroughputRatio("throughput store and database / raw SQLite", ours, raw, 0.5);
    return 0;
}
