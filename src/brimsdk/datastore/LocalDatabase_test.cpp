/*
 * Runs the local model database against real SQLite files in a temporary directory and checks both
 * what lands on disk and what comes back. Test models go in through insertModel or the Store, the
 * manual loop is pumped until the queued statements have run, and the tables are then read back as
 * plain rows or rebuilt as models by the loader. The fixture's helpers share one singleton
 * database and one directory, so a test ends a run by closing the connection before it touches the
 * files or opens them again. Further tests damage the file, fill the disk, break a write inside a
 * batch, and kill a writing process.
 */
#include "brimsdk/datastore/LocalDatabase.h"

#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "brimsdk/datastore/ModelDatabaseService.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/datastore/TextFileStorage.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/ChildProcess.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace brim;
using brim::testing::TestApp;
using brim::testing::TestAppV2;
using brim::testing::TestHolder;
using brim::testing::TestRecord;
using brim::testing::TestUser;
using rt::Value;

// A database in a fresh temporary directory, the store writing to it.
class LocalDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Singletons left by an earlier test go first. The storage is replaced last, once its
        // directory exists and before anything has used the database, so the first use opens its
        // files there.
        rt::testing::resetAll();
        // The process id and the test's name make the path differ between tests and between test
        // processes running side by side. One test starts this program again as a child, which
        // passes through here with a directory of its own.
        dir = std::filesystem::temp_directory_path()
            / ("brimsdk-db-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        LocalDatabase::setStorageManager(std::make_shared<brim::testing::TextFileStorage>(dir));
    }
    void TearDown() override
    {
        // The connection is closed while the loop can still be pumped and the directory still
        // exists. Only then are the singletons dropped and the files removed.
        close();
        rt::testing::resetAll();
        LocalDatabase::setStorageManager(nullptr);
        // The database's worker may still be taking its log file away as it closes.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Returns false when the condition has not come true within the limit, so a future that never
    // settles fails the test instead of hanging it.
    bool pumpUntil(const std::function<bool()>& done) { return loop->runUntil(done, 10000); }
    // Waits until everything queued so far has run.
    void settle()
    {
        // Without a singleton there is no queue to wait for. Returning here also lets close() run
        // in a test that has already dropped its database.
        if (!LocalDatabase::hasInstance())
            return;
        bool done = false;
        // Queued statements run one after another, so this one finishes only after all queued
        // before it. A write that needs a repair is queued again behind this statement, which is
        // why some tests settle more than once.
        LocalDatabase::executeStatementInQueue("SELECT 1")->onResult([&] { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    // Pumps until the future is complete and hands back its value. A failure leaves the default
    // value, which for rows is null, the same as a statement without rows; a test that must tell
    // the two apart uses onError itself.
    template<typename T> T await(const brimble::FuturePtr<T>& f)
    {
        EXPECT_TRUE(pumpUntil([&] { return f->isComplete(); }));
        T value {};
        f->onSuccess([&](const T& v) { value = v; });
        return value;
    }
    // Column name to declared type, per table.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> schema()
    {
        // Columns keep the order the table declares them in, so a test can compare whole lists or
        // index a column. Looking up a table that does not exist with [] gives an empty list
        // rather than an error.
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> out;
        Value tables = await(LocalDatabase::instance()._tablesSchema());
        for (const auto& t : tables.asArray()->items) {
            auto& cols = out[t.get("name").toString()];
            for (const auto& c : t.get("columns").asArray()->items)
                cols.emplace_back(c.get("name").toString(), c.get("dataType").toString());
        }
        return out;
    }
    Value rows(const std::string& table) { return await(LocalDatabase::getEntriesOfTable(table)); }
    std::string file(const std::string& name)
    {
        // A missing file reads as an empty string, because a stream that failed to open yields no
        // characters.
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Ends this run: the next use of the database opens the files again.
    void close()
    {
        // The queue is drained before the close, so writes a test has just made reach the file. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        settle();
        auto closed = LocalDatabase::closeForTesting();
        ASSERT_TRUE(pumpUntil([&] { return closed->isComplete(); }));
    }
    void restart()
    {
        // Stands for the program ending and starting again: the files stay in the same directory
        // while the database, its storage and the Store all start anew. The close has to come
        // first, while the old singleton still owns the connection. Dropping the Store makes sure
        // no model is answered from memory.
        close();
        LocalDatabase::resetForTesting();
        LocalDatabase::setStorageManager(std::make_shared<brim::testing::TextFileStorage>(dir));
        Store::resetForTesting();
    }

    // Two users holding each other, two apps in a list, texts and a free-form object.
    std::pair<std::shared_ptr<TestUser>, std::shared_ptr<TestUser>> writeFamily()
    {
        // Only a is handed to insertModel. b and both apps are written because a's fields lead to
        // them, giving two rows in table_TestUser and two in table_TestApp.
        auto a = std::make_shared<TestUser>("a");
        auto b = std::make_shared<TestUser>("b");
        auto app1 = std::make_shared<TestApp>("1");
        auto app2 = std::make_shared<TestApp>("2");
        app1->_displayName = "One";
        app2->_displayName = "Two";
        a->_name = "Ann";
        a->_score = 2.5;
        a->_flag = true;
        a->_friend = b;
        a->_apps->push(Value(app1));
        a->_apps->push(Value(app2));
        a->_tags->push(Value("x"));
        a->_tags->push(Value("y"));
        a->setField("_data", Value::object({{"level", 3}}));
        // Set so that tests can show the field gets no column and comes back empty after a load.
        a->_memoryOnly = "never stored";
        b->_name = "Bob";
        b->_friend = a;
        LocalDatabase::instance().insertModel(Value(a));
        settle();
        // The two hold each other; let them go once written.
        a->_friend = nullptr;
        b->_friend = nullptr;
        return {a, b};
    }

    rt::testing::ManualLoop loop;
    std::filesystem::path dir;
};

TEST_F(LocalDatabaseTest, WritesTablesRowsAndTheVersionFile)
{
    writeFamily();
    EXPECT_EQ(file("dataVersion.txt"), "6");
    EXPECT_TRUE(std::filesystem::exists(dir / "data.db"));
    auto s = schema();
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // The two fixed columns come first, then the stored fields with a type that follows the field:
    // REAL for the number, BOOLEAN for the flag, TEXT for texts, lists, references and free-form
    // data. The field _memoryOnly is absent.
    EXPECT_EQ(s["table_TestUser"],
        (Cols {{"id", "TEXT"}, {"fullTypeName", "TEXT"}, {"_data", "TEXT"}, {"_name", "TEXT"}, {"_score", "REAL"},
            {"_flag", "BOOLEAN"}, {"_tags", "TEXT"}, {"_apps", "TEXT"}, {"_friend", "TEXT"}}));
    EXPECT_EQ(s["table_TestApp"],
        (Cols {{"id", "TEXT"}, {"fullTypeName", "TEXT"}, {"_data", "TEXT"}, {"_displayName", "TEXT"}}));

    Value users = rows("table_TestUser");
    ASSERT_EQ(users.asArray()->length(), 2u);
    Value b = users.at(0); // written first: a's fields are encoded before its own row
    Value a = users.at(1);
    EXPECT_EQ(b.get("id").toString(), "b");
    EXPECT_EQ(b.get("_friend").toString(), "table_TestUser|a") << "the cycle ends in a reference";
    // A stored list starts with a word for its kind and "^", then the items in brackets: "empty"
    // here, "model" for references of the form table|id, and "basic" for plain values.
    EXPECT_EQ(b.get("_apps").toString(), "empty^[]");
    EXPECT_EQ(a.get("fullTypeName").toString(), "com.corvane.brimsdk.test::TestUser");
    EXPECT_EQ(a.get("_apps").toString(), "model^[\"table_TestApp|1\", \"table_TestApp|2\"]");
    EXPECT_EQ(a.get("_tags").toString(), "basic^[\"x\", \"y\"]");
    EXPECT_EQ(a.get("_data").toString(), "{\"level\":3}");
    EXPECT_TRUE(a.get("_flag").asBoolean());
    EXPECT_EQ(a.get("_score").asNumber(), 2.5);
    EXPECT_EQ(rows("table_TestApp").asArray()->length(), 2u);
}

TEST_F(LocalDatabaseTest, StoreWritesTakenInModelsAndDeletesRemovedOnes)
{
    Store& store = Store::instance();
    auto u = std::make_shared<TestUser>("1");
    store.updateModel(u);
    settle();
    EXPECT_TRUE(schema().empty()) << "a first registration writes nothing";
    // The changed property is what makes the second updateModel write a row; the first one only
    // registered the model.
    u->changeProperty("_name", Value("x"));
    store.updateModel(u);
    settle();
    EXPECT_EQ(rows("table_TestUser").at(0).get("_name").toString(), "x");
    u->remove();
    settle();
    // A table read that finds no rows completes with null, not with an empty list.
    EXPECT_TRUE(rows("table_TestUser").isNull());
}

TEST_F(LocalDatabaseTest, ClassThatGainedTwoFieldsGetsBothColumnsAndItsRow)
{
    BrimLogCapture log;
    auto v1 = std::make_shared<TestApp>("1");
    v1->_displayName = "old";
    LocalDatabase::instance().insertModel(Value(v1));
    restart();
    // TestAppV2 stores into the same table as TestApp, which the first run created without the
    // columns _iconURL and _rank.
    auto v2 = std::make_shared<TestAppV2>("2");
    v2->_displayName = "new";
    v2->_iconURL = "icon.png";
    v2->_rank = 4;
    LocalDatabase::instance().insertModel(Value(v2));
    // Each repair queues the write again behind what was queued meanwhile.
    for (int i = 0; i < 3; ++i)
        settle();
    auto cols = schema()["table_TestApp"];
    // The first run made four columns: id, fullTypeName, _data and _displayName. Each failed write
    // adds one missing column and is queued again, so two repairs give 4 + 2 = 6 columns, with the
    // new ones at positions 4 and 5.
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_EQ(cols[4], std::make_pair(std::string("_iconURL"), std::string("TEXT")));
    EXPECT_EQ(cols[5], std::make_pair(std::string("_rank"), std::string("TEXT")));
    Value all = rows("table_TestApp");
    ASSERT_EQ(all.asArray()->length(), 2u);
    EXPECT_EQ(all.at(1).get("_iconURL").toString(), "icon.png");
    EXPECT_EQ(all.at(1).get("_rank").toString(), "4") << "a repaired column is TEXT";
    int corrections = 0;
    for (const auto& l : log.lines())
        corrections += l.find("SQL correcting...") != std::string::npos;
    // One correction for each missing column. More would mean a repair that did not help and was
    // repeated; fewer would mean that the columns came about in some other way.
    EXPECT_EQ(corrections, 2);
}

TEST_F(LocalDatabaseTest, ANarrowerClassInASharedTableStoresNoneOfTheWiderOnesValues)
{
    // The wide model goes first so that the table has all six columns when the narrow one is
    // written. Both are queued in one turn, so a value still bound from the first write would show
    // up in the second row.
    auto wide = std::make_shared<TestAppV2>("2");
    wide->_displayName = "wide";
    wide->_iconURL = "icon.png";
    wide->_rank = 4;
    LocalDatabase::instance().insertModel(Value(wide));
    auto narrow = std::make_shared<TestApp>("1");
    narrow->_displayName = "narrow";
    LocalDatabase::instance().insertModel(Value(narrow));
    settle();
    Value all = rows("table_TestApp");
    ASSERT_EQ(all.asArray()->length(), 2u);
    // The row is picked by its id, so the test does not depend on the order of the two rows.
    Value row = all.at(0).get("id").toString() == "1" ? all.at(0) : all.at(1);
    EXPECT_EQ(row.get("_displayName").toString(), "narrow");
    EXPECT_TRUE(row.get("_iconURL").isNull()) << row.get("_iconURL").toString();
    EXPECT_TRUE(row.get("_rank").isNull()) << row.get("_rank").toString();
}

TEST_F(LocalDatabaseTest, AWriteOfManyObjectsEncodesEachOnceInOrder)
{
    // More objects than one write normally meets, one of them met twice and a cycle through the
    // first model: each is encoded once and every reference keeps its place.
    auto a = std::make_shared<TestUser>("a");
    auto b = std::make_shared<TestUser>("b");
    a->_friend = b;
    b->_friend = a;
    std::string expected = "model^[";
    // Forty apps are well past the 16 entries that HandledObjects keeps in its list, so encodings
    // are looked up both before and after the move to the map.
    for (int i = 0; i < 40; ++i) {
        auto app = std::make_shared<TestApp>(std::to_string(i));
        app->_displayName = "App " + std::to_string(i);
        a->_apps->push(Value(app));
        expected += (i ? ", " : "") + std::string("\"table_TestApp|") + std::to_string(i) + "\"";
    }
    // The list now has 41 entries but only 40 different apps. The repeated one must appear again
    // as a reference, "table_TestApp|3", without a second row.
    a->_apps->push(a->_apps->at(3));
    expected += ", \"table_TestApp|3\"]";
    LocalDatabase::instance().insertModel(Value(a));
    settle();
    a->_friend = nullptr;
    b->_friend = nullptr;

    Value apps = rows("table_TestApp");
    ASSERT_EQ(apps.asArray()->length(), 40u);
    EXPECT_EQ(apps.at(39).get("_displayName").toString(), "App 39");
    Value users = rows("table_TestUser");
    ASSERT_EQ(users.asArray()->length(), 2u);
    // b is row 0 because it is encoded while a's fields are being read, before a's own row is
    // queued. Its reference back to a is therefore made when a has not been written yet.
    EXPECT_EQ(users.at(0).get("_friend").toString(), "table_TestUser|a");
    EXPECT_EQ(users.at(1).get("_friend").toString(), "table_TestUser|b");
    EXPECT_EQ(users.at(1).get("_apps").toString(), expected);
}

TEST_F(LocalDatabaseTest, AnotherVersionDiscardsTheDatabase)
{
    for (const char* version : {"5", ""}) {
        SCOPED_TRACE(version);
        writeFamily();
        restart();
        // The empty version stands for a missing version file, so that case removes the file
        // instead of storing an empty text. Both cases must end the same way: no tables, and "6"
        // in the file again.
        if (*version)
            brim::testing::TextFileStorage(dir).storeText("dataVersion.txt", std::string(version));
        else
            std::filesystem::remove(dir / "dataVersion.txt");
        // Reading the schema is the first use after the restart, so it is this call that opens the
        // files and meets the foreign version.
        EXPECT_TRUE(schema().empty());
        EXPECT_EQ(file("dataVersion.txt"), "6");
        restart();
    }
}

// A damaged database file once failed every start with "Error #3125: Unable to open the database
// file", naming no file: it is set aside, named in the log, and an empty database takes its place.
TEST_F(LocalDatabaseTest, ADatabaseFileThatCannotBeOpenedIsSetAsideForAnEmptyOne)
{
    std::string header("SQLite format 3");
    // A SQLite file starts with 16 bytes: these 15 characters and a zero byte. The zero is
    // appended separately because a string built from a literal stops at the first one.
    header.push_back('\0');
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    auto bytes = [](std::string content) {
        return [content](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << content; };
    };
    std::string junk(4 * 1024 * 1024, '\0');
    // The bytes are computed from the index, so the junk is the same on each run and a failure can
    // be repeated.
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 2654435761u) >> 11);
    // Each case puts something different in the place of data.db: content without a valid header,
    // a valid start with nonsense behind it, and two things that are not regular files. The folder
    // has an entry inside, so it cannot be removed as an empty one, and opening a FIFO may block
    // instead of failing.
    const Case cases[] = {
        {"random bytes", bytes("\x0a\xff\x13\x77 not a database at all")},
        {"4 MB of junk", bytes(junk)},
        {"a database header over junk", bytes(header + std::string(2048, '\x5a'))},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "inside"); }},
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFamily();
        restart();
        // The path may hold a file or a folder, and remove_all takes either. The set-aside name is
        // freed as well, since each round expects the suffix to be 1.
        std::filesystem::remove_all(dir / "data.db");
        std::filesystem::remove_all(dir / "data.db.unreadable-1");
        c.damage(dir / "data.db");
        BrimLogCapture log;

        EXPECT_TRUE(schema().empty()) << "an empty database";
        // Writing and reading again shows that the replacement is a working database and not
        // merely one that opened.
        writeFamily();
        EXPECT_EQ(rows("table_TestUser").asArray()->length(), 2u);
        EXPECT_TRUE(std::filesystem::exists(dir / "data.db.unreadable-1")) << "kept for a look";
        const std::string named = "the model database " + (dir / "data.db").string();
        bool logged = false;
        for (const auto& line : log.lines())
            logged |= line.find(named) != std::string::npos
                && line.find("set aside as data.db.unreadable-1") != std::string::npos;
        EXPECT_TRUE(logged);
        restart();
        std::filesystem::remove_all(dir / "data.db.unreadable-1");
    }
}

// A disk with no room left: each test's stand-in makes writes fail as a full disk does. The
// database is sound all along, so nothing is set aside and what it held is still there after.
class FullDisk {
public:
    // The listener collects the key of each full-disk notice for as long as this object lives. It
    // captures this, so the destructor takes it off the list.
    FullDisk()
    {
        heard = brimble::Listener<std::string>::create([this](const std::string& key) { keys.push_back(key); });
        StorageManager::diskFull().add(heard);
    }
    ~FullDisk()
    {
        // The file size limit and the signal action belong to the whole process, so they are put
        // back even when a test leaves early on a failed ASSERT.
        leaveRoom();
        StorageManager::diskFull().remove(heard);
    }
    // The process may write only small files: a file that must grow past 64 bytes cannot.
    void takeRoom()
    {
        // By default the system ends a process that writes past its file size limit. With SIGXFSZ
        // ignored the write fails with an error instead, which is what the database has to see.
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previous);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary process
        // may raise the soft one again in leaveRoom().
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        limited = true;
    }
    void leaveRoom()
    {
        // Without this check, a call with no takeRoom() before it would install the zero-filled
        // limit and stop the process from writing files. It also makes a second call harmless, as
        // when the destructor follows a test that has already called it.
        if (!limited)
            return;
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::sigaction(SIGXFSZ, &previous, nullptr);
        limited = false;
    }
    static int linesSaying(const BrimLogCapture& log, const std::string& part)
    {
        // A line counts only when it holds both the given part and "the disk is full", so other
        // log lines about the same file are left out.
        int n = 0;
        for (const auto& line : log.lines())
            n += line.find(part) != std::string::npos && line.find("the disk is full") != std::string::npos;
        return n;
    }

    std::vector<std::string> keys;

private:
    brimble::Listener<std::string>::Ref heard;
    // The saved signal action and limit hold real values only while limited is true.
    struct sigaction previous { };
    rlimit saved {};
    bool limited {false};
};

TEST_F(LocalDatabaseTest, WritesOnAFullDiskAreLoggedAndToldOnceAndTheFileIsKept)
{
    writeFamily();
    // Only the listening half is used here; takeRoom() is not called, because the page limit set
    // below plays the full disk.
    FullDisk disk;
    BrimLogCapture log;
    // The file may not grow: the database's own stand-in for a full disk.
    Value pages = await(LocalDatabase::executeStatement("PRAGMA page_count"));
    const int count = static_cast<int>(pages.at(0).get("page_count").toNumber());
    await(LocalDatabase::executeStatement("PRAGMA max_page_count = " + std::to_string(count)));
    for (int i = 0; i < 20; ++i) {
        auto user = std::make_shared<TestUser>("big-" + std::to_string(i));
        user->_name = std::string(8 * 1024, 'x');
        LocalDatabase::instance().insertModel(Value(user));
    }
    settle();
    EXPECT_EQ(FullDisk::linesSaying(log, "cannot be written"), 1) << "one line for the episode, not one a write";
    EXPECT_EQ(disk.keys, std::vector<std::string> {"data.db"});

    // SQLite keeps max_page_count for the connection and not in the file, so a new run can grow
    // the database again.
    restart();
    EXPECT_EQ(rows("table_TestUser").asArray()->length(), 2u) << "what was stored is kept";
    EXPECT_FALSE(std::filesystem::exists(dir / "data.db.unreadable-1"));
}

TEST_F(LocalDatabaseTest, ADatabaseTheFullDiskCannotOpenIsKeptForALaterStart)
{
    writeFamily();
    restart();
    // SQLite keeps this index file beside a database in WAL mode. With it gone, an opening in that
    // mode has to create it again, which the 64-byte limit prevents. Removing a file that is not
    // there is no error.
    std::filesystem::remove(dir / "data.db-shm");
    FullDisk disk;
    BrimLogCapture log;
    disk.takeRoom();
    // The first use after the restart, so the file is opened while the limit holds. The result is
    // not looked at; what counts is what was logged, told and left on disk.
    await(LocalDatabase::tableNames());
    settle();
    // The limit ends before the checks and the next run, since it applies to whatever else this
    // process writes too.
    disk.leaveRoom();
    EXPECT_EQ(FullDisk::linesSaying(log, "cannot be opened"), 1);
    EXPECT_EQ(disk.keys, std::vector<std::string> {"data.db"});
    EXPECT_FALSE(std::filesystem::exists(dir / "data.db.unreadable-1")) << "a sound file is not set aside";

    restart();
    EXPECT_EQ(rows("table_TestUser").asArray()->length(), 2u);
}

TEST_F(LocalDatabaseTest, TheLibrarysOwnStorageKeepsTheDatabaseAcrossRuns)
{
    // The real storage: "dataVersion.txt" holds the version as an AMF 3 text, as every file does.
    brim::testing::StorageTestDirectory storageDirs;
    // The connection to the fixture's directory is closed before the storage is swapped; a null
    // storage then selects the library's own.
    close();
    LocalDatabase::resetForTesting();
    LocalDatabase::setStorageManager(nullptr);
    writeFamily();
    // AMF 3 writes a text as a marker byte, its length and its characters. The length 1 is stored
    // as (1 << 1) | 1 = 3.
    EXPECT_EQ(brim::testing::StorageTestDirectory::read(storageDirs.storage() / "dataVersion.txt"),
        (std::vector<unsigned char> {0x06, 0x03, '6'}));
    close();
    LocalDatabase::resetForTesting();
    // The storage manager is dropped too, so the second run has to find the version and the
    // database on disk.
    StorageManager::resetForTesting();
    Store::resetForTesting();
    EXPECT_EQ(rows("table_TestUser").asArray()->length(), 2u);
    // The connection must be closed before storageDirs goes out of scope. The fixture's storage is
    // put back for TearDown.
    close();
    LocalDatabase::resetForTesting();
    LocalDatabase::setStorageManager(std::make_shared<brim::testing::TextFileStorage>(dir));
}

TEST_F(LocalDatabaseTest, NamesAreQuotedAndValuesBound)
{
    EXPECT_EQ(LocalDatabase::quoteIdentifier("a\"b"), "\"a\"\"b\"");
    writeFamily();
    // A value that looks like SQL is only ever data.
    Value found = await(LocalDatabase::getEntriesWithValue("table_TestUser", "id", Value("a' OR '1'='1")));
    EXPECT_TRUE(found.isNull());
    Value failed;
    // Once quoted, the whole text is a single identifier naming a table that does not exist. The
    // statement therefore fails, and the DROP inside it never becomes a statement.
    auto bad = LocalDatabase::getEntriesOfTable("table_TestUser\"; DROP TABLE \"table_TestUser");
    // Waited for without await(), which would drop the error record that is wanted here.
    pumpUntil([&] { return bad->isComplete(); });
    bad->onError([&](const brimble::Failure& f) { failed = f.value(); });
    EXPECT_FALSE(failed.isNull());
    EXPECT_EQ(rows("table_TestUser").asArray()->length(), 2u);
}

TEST_F(LocalDatabaseTest, ModelWithoutIdIsNotWritten)
{
    BrimLogCapture log;
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("")));
    settle();
    // The model is turned away before any statement is queued, so not even its table is created.
    EXPECT_TRUE(schema().empty());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find("attempting to write model with no id "), std::string::npos);
}

TEST_F(LocalDatabaseTest, PurgeDeletesTheFilesAndANewInstanceStartsAfresh)
{
    writeFamily();
    auto purged = LocalDatabase::purgeDatabase();
    // The first purge has already let go of the singleton, so the second finds none and completes
    // at once, while the files may still be going.
    EXPECT_TRUE(LocalDatabase::purgeDatabase()->isComplete()) << "a second purge has nothing to do";
    EXPECT_TRUE(schema().empty()) << "the new instance waited for the files to go";
    EXPECT_TRUE(purged->isComplete());
    EXPECT_EQ(file("dataVersion.txt"), "6");
}

TEST_F(LocalDatabaseTest, APurgeBeforeTheFileHasOpenedFailsWhatWaitsForTheOpen)
{
    // Asked for while the file is still opening: the purge takes the connection that would run
    // them, and each must settle, failed, rather than wait for ever and keep itself alive.
    auto direct = LocalDatabase::executeStatement("SELECT 1");
    auto queued = LocalDatabase::executeStatementInQueue("SELECT 1");
    auto purged = LocalDatabase::purgeDatabase();
    // All three are waited for together. A statement left pending by the purge would run into the
    // time limit here and fail the test.
    ASSERT_TRUE(pumpUntil([&] { return purged->isComplete() && direct->isComplete() && queued->isComplete(); }));
    for (const auto& rows : {direct, queued}) {
        bool failed = false;
        rows->onError([&] { failed = true; });
        EXPECT_TRUE(failed);
    }
}

TEST_F(LocalDatabaseTest, LoaderRebuildsModelsWithReferencesCyclesAndLists)
{
    writeFamily();
    Store::resetForTesting();
    // The second round leaves table_TestApp out of the load. The apps must still arrive, because
    // a's list refers to them and references are followed whatever the exclusions say.
    for (const auto& exclusions : {std::vector<std::string> {}, std::vector<std::string> {"table_TestApp"}}) {
        SCOPED_TRACE(exclusions.size());
        // Empties the Store of the previous round's models, so the ones checked below come from
        // the database.
        Store::instance().purgeStore();
        auto loaded = ModelDatabaseService::loadModelsFromDatabase(exclusions);
        ASSERT_TRUE(pumpUntil([&] { return loaded->isComplete(); }));
        bool ok = false;
        loaded->onSuccess([&] { ok = true; });
        ASSERT_TRUE(ok);
        auto a = Store::instance().getModel<TestUser>("a");
        auto b = Store::instance().getModel<TestUser>("b");
        ASSERT_TRUE(a && b);
        // Compares pointers: the cycle must close on the very objects the Store holds, not on
        // copies with the same id.
        EXPECT_EQ(a->_friend, b);
        EXPECT_EQ(b->_friend, a);
        EXPECT_EQ(a->_name, "Ann");
        EXPECT_EQ(a->_score, 2.5);
        EXPECT_TRUE(a->_flag);
        EXPECT_EQ(a->_memoryOnly, "");
        EXPECT_EQ(a->getData("level").asNumber(), 3);
        ASSERT_EQ(a->_tags->length(), 2u);
        EXPECT_EQ(a->_tags->at(1).toString(), "y");
        ASSERT_EQ(a->_apps->length(), 2u);
        auto app2 = a->_apps->at(1).as<TestApp>();
        ASSERT_TRUE(app2);
        EXPECT_EQ(app2->_displayName, "Two");
        EXPECT_EQ(Store::instance().getModel<TestApp>("2"), app2);
        EXPECT_TRUE(b->_apps->items.empty());
        EXPECT_EQ(a->state(), BrimModel::STATE_IDLE);
        // Each round builds a new pair that hold each other; without this they would keep each
        // other alive for good.
        a->_friend = nullptr;
        b->_friend = nullptr;
    }
}

TEST_F(LocalDatabaseTest, ListsOfPlainRecordsComeBackWithTheModelsTheyHold)
{
    auto holder = std::make_shared<TestHolder>("h");
    auto app = std::make_shared<TestApp>("7");
    app->_displayName = "Seven";
    auto record = std::make_shared<TestRecord>();
    record->label = "first";
    // The record is no model and has no row of its own. It is nested as JSON in the holder's
    // column, while the app inside it gets its own row and is kept as a reference.
    record->app = app;
    record->inner = std::make_shared<TestRecord>();
    record->inner->label = "inside";
    holder->_records->push(Value(record));
    auto plain = std::make_shared<TestRecord>();
    plain->label = "second";
    holder->_records->push(Value(plain));
    LocalDatabase::instance().insertModel(Value(holder));
    settle();
    Store::resetForTesting();
    auto loaded = ModelDatabaseService::loadModelsFromDatabase();
    ASSERT_TRUE(pumpUntil([&] { return loaded->isComplete(); }));
    auto read = Store::instance().getModel<TestHolder>("h");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->_records->length(), 2u);
    auto first = read->_records->at(0).as<TestRecord>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->label, "first");
    ASSERT_TRUE(first->app);
    EXPECT_EQ(first->app->_displayName, "Seven");
    EXPECT_EQ(Store::instance().getModel<TestApp>("7"), first->app); // by reference, not a copy
    ASSERT_TRUE(first->inner);
    EXPECT_EQ(first->inner->label, "inside");
    auto second = read->_records->at(1).as<TestRecord>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->label, "second");
    EXPECT_EQ(second->app, nullptr);
}

TEST_F(LocalDatabaseTest, LoaderFailuresPurgeEverything)
{
    BrimLogCapture log;
    auto orphan = std::make_shared<TestUser>("o");
    orphan->_friend = std::make_shared<TestUser>("gone");
    // An idle model counts as unchanged, so insertModel writes the reference to it but no row. The
    // load then meets "table_TestUser|gone" with nothing behind it.
    orphan->_friend->setState(BrimModel::STATE_IDLE); // referred to, never written
    LocalDatabase::instance().insertModel(Value(orphan));
    settle();
    auto loaded = ModelDatabaseService::loadModelsFromDatabase();
    ASSERT_TRUE(pumpUntil([&] { return loaded->isComplete(); }));
    EXPECT_EQ(Store::instance().getModel<TestUser>("o"), nullptr);
    // One reference that cannot be resolved drops the whole load: the Store keeps no model and the
    // database file is deleted.
    EXPECT_FALSE(std::filesystem::exists(dir / "data.db"));
    bool warned = false;
    for (const auto& l : log.lines())
        warned |= l.find("model table_TestUser(gone) is not found!") != std::string::npos;
    EXPECT_TRUE(warned);

    // The row is handed in directly, without a query. An unknown class fails the future with
    // "INVALID_TYPE", while a null row, below, completes it.
    auto unknown = ModelDatabaseService::modelFromSqlResponse(
        Value::object({{"id", "1"}, {"fullTypeName", "nowhere::Nothing"}}));
    brimble::Failure failure;
    unknown->onError([&](const brimble::Failure& f) { failure = f; });
    EXPECT_EQ(failure.toString(), "INVALID_TYPE");
    auto none = ModelDatabaseService::modelFromSqlResponse(Value::null());
    EXPECT_TRUE(none->isComplete());
}

// Models written in one turn go to the database as one unit; one of them failing (here a column
// the table lost) has the unit written again one by one: the others are kept, the failing one is
// repaired and written as it would have been on its own, and a read queued after them sees all.
TEST_F(LocalDatabaseTest, AWriteFailingInTheMiddleOfABatchLosesNoOtherWrite)
{
    BrimLogCapture log;
    // These two writes create both tables, so the only thing wrong later is the dropped column.
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("a")));
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestApp>("1")));
    settle();
    ASSERT_TRUE(
        await(LocalDatabase::executeStatement("ALTER TABLE \"table_TestApp\" DROP COLUMN \"_displayName\"")).isNull());

    auto b = std::make_shared<TestUser>("b");
    b->_name = "Bea";
    auto app = std::make_shared<TestApp>("2");
    app->_displayName = "Two";
    auto c = std::make_shared<TestUser>("c");
    c->_name = "Cy";
    for (const auto& model : {Value(b), Value(app), Value(c)})
        LocalDatabase::instance().insertModel(model);
    // The read is queued behind the batch and behind its second pass one write at a time, so it
    // sees a, b and c in that order.
    Value users = rows("table_TestUser");
    ASSERT_EQ(users.asArray()->length(), 3u) << "the writes before and after the failing one are kept";
    EXPECT_EQ(users.at(1).get("_name").toString(), "Bea");
    EXPECT_EQ(users.at(2).get("_name").toString(), "Cy");
    // The repaired write is queued again behind the read.
    settle();
    Value apps = rows("table_TestApp");
    ASSERT_EQ(apps.asArray()->length(), 2u);
    EXPECT_EQ(apps.at(1).get("_displayName").toString(), "Two");
    int corrections = 0;
    for (const auto& l : log.lines())
        corrections += l.find("SQL correcting...") != std::string::npos;
    EXPECT_EQ(corrections, 1);
}

// A turn writing many models has them on the worker while it still writes. A write failing in
// any part of such a unit, the first, a later or the last, has the whole unit written again one
// by one: nothing else is lost and the failing write is repaired.
TEST_F(LocalDatabaseTest, AWriteFailingInAnyPartOfALargeBatchLosesNoOtherWrite)
{
    constexpr int USERS = 300;
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("a")));
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestApp>("1")));
    settle();
    std::size_t expectedUsers = 1;
    // The failing write falls among the first writes, well into the unit, or after the last user.
    // The column can be dropped anew in each round because the round before had it repaired.
    for (int failingAt : {5, 200, USERS}) {
        SCOPED_TRACE(failingAt);
        ASSERT_TRUE(await(LocalDatabase::executeStatement("ALTER TABLE \"table_TestApp\" DROP COLUMN \"_displayName\""))
                        .isNull());
        auto app = std::make_shared<TestApp>("app" + std::to_string(failingAt));
        app->_displayName = "App " + std::to_string(failingAt);
        // The loop runs one step past the last user so that failingAt == USERS is reached: at i =
        // 300 only the app is written.
        for (int i = 0; i <= USERS; ++i) {
            if (i == failingAt)
                LocalDatabase::instance().insertModel(Value(app));
            if (i < USERS) {
                auto user = std::make_shared<TestUser>(std::to_string(failingAt) + "-" + std::to_string(i));
                user->_name = "n" + std::to_string(i);
                LocalDatabase::instance().insertModel(Value(user));
            }
        }
        // Each round adds 300 users to the first one, so the counts are 301, 601 and 901. A user
        // lost or written twice would change them.
        expectedUsers += USERS;
        Value users = rows("table_TestUser");
        ASSERT_EQ(users.asArray()->length(), expectedUsers);
        EXPECT_EQ(users.at(expectedUsers - 1).get("_name").toString(), "n" + std::to_string(USERS - 1)) << "in order";
        settle();
        Value found = await(LocalDatabase::getEntriesWithValue("table_TestApp", "id", Value(app->id())));
        ASSERT_EQ(found.asArray()->length(), 1u);
        EXPECT_EQ(found.at(0).get("_displayName").toString(), app->_displayName);
    }
}

// A statement sent to the database directly while a large unit is on the worker runs after the
// writes sent so far and outside their transaction: a read sees them, and a write is kept even
// when the unit fails and is written again one by one.
TEST_F(LocalDatabaseTest, AStatementSentDirectlyDuringALargeBatchRunsOutsideIt)
{
    constexpr int USERS = 200;
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("a")));
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestApp>("1")));
    settle();
    for (int i = 0; i < USERS; ++i)
        LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("r" + std::to_string(i))));
    // Goes to the connection directly, past the queue, which closes the open unit. It counts the
    // 200 users sent before it and the first one, 201, but not "later", which is written after it.
    auto counted = LocalDatabase::executeStatement("SELECT count(*) AS n FROM \"table_TestUser\"");
    LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("later")));
    Value count = await(counted);
    ASSERT_TRUE(count.isArray());
    EXPECT_EQ(count.at(0).get("n").toNumber(), USERS + 1);
    settle();

    ASSERT_TRUE(
        await(LocalDatabase::executeStatement("ALTER TABLE \"table_TestApp\" DROP COLUMN \"_displayName\"")).isNull());
    auto app = std::make_shared<TestApp>("2");
    app->_displayName = "Two";
    for (int i = 0; i < USERS; ++i) {
        // The app fails halfway through the unit, so writes already sent before it are rolled back
        // and written again.
        if (i == USERS / 2)
            LocalDatabase::instance().insertModel(Value(app));
        LocalDatabase::instance().insertModel(Value(std::make_shared<TestUser>("f" + std::to_string(i))));
    }
    // Names only the id column, so it succeeds although _displayName is gone. Inside the unit's
    // transaction it would be lost with the rollback.
    auto direct = LocalDatabase::executeStatement("INSERT INTO \"table_TestApp\" (\"id\") VALUES ('direct')");
    EXPECT_TRUE(await(direct).isNull());
    // The first wait covers the failed unit and its second pass, the next one the repaired write
    // that was queued again behind it.
    settle();
    settle();
    EXPECT_EQ(
        await(LocalDatabase::getEntriesWithValue("table_TestApp", "id", Value("direct"))).asArray()->length(), 1u);
    // The 402 rows are "a", 200 with "r", "later" and 200 with "f".
    EXPECT_EQ(rows("table_TestUser").asArray()->length(), 2u * USERS + 2);
    Value two = await(LocalDatabase::getEntriesWithValue("table_TestApp", "id", Value("2")));
    ASSERT_EQ(two.asArray()->length(), 1u);
    EXPECT_EQ(two.at(0).get("_displayName").toString(), "Two");
}

// The writer half of the test below: batches of new users, one per turn, until the process is
// killed. It reports on a pipe each batch queued ("w") and each batch committed ("+").
constexpr int WRITER_BATCH = 500;
// Runs in the child process and leaves only through _Exit or the kill: code 2 when a batch does
// not finish in time, code 3 when the pipe no longer takes a mark. The directory is the parent's,
// not the one this process's own SetUp made.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int reportFd)
{
    rt::testing::ManualLoop loop;
    LocalDatabase::resetForTesting();
    LocalDatabase::setStorageManager(std::make_shared<brim::testing::TextFileStorage>(dir));
    for (int batch = 0;; ++batch) {
        // Ids run on across batches, so entry 7 of batch 2 is 2 * 500 + 7 = 1007. No row replaces
        // another, and the number of rows tells how many batches went in.
        for (int i = 0; i < WRITER_BATCH; ++i)
            LocalDatabase::instance().insertModel(
                Value(std::make_shared<TestUser>(std::to_string(batch * WRITER_BATCH + i))));
        if (::write(reportFd, "w", 1) != 1)
            std::_Exit(3);
        bool done = false;
        // Queued behind the batch, so its completion means that the batch has been committed and
        // "+" may be reported.
        LocalDatabase::executeStatementInQueue("SELECT 1")->onResult([&] { done = true; });
        if (!loop->runUntil([&] { return done; }, 60000))
            std::_Exit(2);
        if (::write(reportFd, "+", 1) != 1)
            std::_Exit(3);
    }
}

// A process killed while it writes batches leaves a database that opens, passes its integrity
// check and holds whole batches only.
TEST_F(LocalDatabaseTest, AProcessKilledMidBatchLeavesAReadableDatabaseOfWholeBatches)
{
    // The child runs this same test, and the variable sends it into the writer's role. Both
    // variables must be set together, as the second is read without a check.
    if (const char* writerDir = std::getenv("BRIMBLE_DB_WRITER_DIR"))
        writeUntilKilled(writerDir, std::atoi(std::getenv("BRIMBLE_DB_WRITER_FD")));
    // The parent gives up its own database before the child opens the files in the same directory.
    close();
    LocalDatabase::resetForTesting();
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = brimble::testing::spawnThisProgram(
        "LocalDatabaseTest.AProcessKilledMidBatchLeavesAReadableDatabaseOfWholeBatches",
        {"BRIMBLE_DB_WRITER_DIR=" + dir.string(), "BRIMBLE_DB_WRITER_FD=" + std::to_string(report[1])});
    ASSERT_GT(child, 0);
    ::close(report[1]);
    // Killed once two batches are in, just after the third was queued: while it is written.
    std::string marks;
    char mark = 0;
    while (marks != "w+w+w") {
        // The parent has closed its own writing end, so a writer that dies early ends the pipe:
        // read returns 0 and the test fails instead of waiting for ever.
        ASSERT_EQ(::read(report[0], &mark, 1), 1) << "the writer stopped early";
        marks += mark;
    }
    ::usleep(3000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(report[0]);
    // Confirms that the child was ended by the signal. A writer that gave up by itself would have
    // exited with a code.
    ASSERT_TRUE(WIFSIGNALED(status));

    LocalDatabase::setStorageManager(std::make_shared<brim::testing::TextFileStorage>(dir));
    // The first use after the kill, so SQLite has to recover whatever the interrupted write left
    // behind before it can answer.
    Value check = await(LocalDatabase::executeStatement("PRAGMA integrity_check"));
    ASSERT_TRUE(check.isArray());
    EXPECT_EQ(check.at(0).get("integrity_check").toString(), "ok");
    Value count = await(LocalDatabase::executeStatement("SELECT count(*) AS n FROM \"table_TestUser\""));
    ASSERT_TRUE(count.isArray());
    const double n = count.at(0).get("n").toNumber();
    // Two batches were reported as committed, so at least 1000 rows must be there. The third may
    // have made it or not, giving 1500 or 1000; a figure such as 1200 would leave a remainder of
    // 200 and mean that part of a batch was kept.
    EXPECT_GE(n, 2 * WRITER_BATCH);
    EXPECT_EQ(static_cast<long>(n) % WRITER_BATCH, 0) << n << " rows";
}

} // namespace
