/*
 * Runs the keyed file store against real files in the folders of a StorageTestDirectory and checks
 * the bytes on disk, the values read back and the exact log lines. Raw reads and writes through
 * StorageTestDirectory go around the store, so a matching mistake in its writer and reader would
 * still show. Failures are provoked with corrupt bytes, a lowered file size limit, and folders or
 * FIFOs in a file's place. The last test destroys the singleton to show when the directory is
 * chosen.
 */
#include "brimsdk/datastore/StorageManager.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include "runtime/files/File.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace brim;
using brim::testing::StorageTestDirectory;

namespace {

// Mirrors the line that _load() logs from its catch block, prefix included, so a change of wording
// there has to be made here too.
const std::string corruptLine(const std::string& key)
{
    return "[Error][BrimSdk] - Failed to load local data - Cannot parse local file for key \"" + key
        + "\" (file corrupted).";
}

} // namespace

// The folders are declared before the log capture, so they are set up first and outlive it.
class StorageManagerTest : public ::testing::Test {
protected:
    StorageTestDirectory dirs;
    BrimLogCapture log;
    // Asks for the instance on each call instead of keeping a reference, because resetForTesting()
    // destroys the object.
    StorageManager& storage() { return StorageManager::instance(); }
};

TEST_F(StorageManagerTest, EveryFileHoldsOneAmf3Value)
{
    storage().storeText("brimDeviceId.txt", "abc");
    // String marker, length 3 as (3 << 1) | 1, then the UTF-8 bytes: not the bare characters.
    EXPECT_EQ(StorageTestDirectory::read(dirs.storage() / "brimDeviceId.txt"),
        (std::vector<unsigned char> {0x06, 0x07, 'a', 'b', 'c'}));
    EXPECT_EQ(storage().loadText("brimDeviceId.txt"), "abc");

    // An absent text is stored as a null value, one byte long, so the key exists afterwards
    // although loadText() answers as it does for a missing file.
    storage().storeText("null.txt", std::nullopt);
    EXPECT_EQ(StorageTestDirectory::read(dirs.storage() / "null.txt"), (std::vector<unsigned char> {0x01}));
    EXPECT_TRUE(storage().loadObject("null.txt").isNull());
    EXPECT_EQ(storage().loadText("null.txt"), std::nullopt);

    // Byte arrays have their own marker and the same length form as texts: 3 bytes give (3 << 1) |
    // 1 = 0x07.
    auto bytes = rt::ByteArray::create(std::vector<std::uint8_t> {1, 2, 3});
    storage().storeBytes("raw.file", bytes);
    EXPECT_EQ(
        StorageTestDirectory::read(dirs.storage() / "raw.file"), (std::vector<unsigned char> {0x0C, 0x07, 1, 2, 3}));
    auto loaded = storage().loadBytes("raw.file");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bytes(), bytes->bytes());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StorageManagerTest, EachLoadGivesOnlyItsOwnKindOfValue)
{
    // Mixes text, integer, fraction, boolean, null, array and nested object, so the round trip
    // covers nesting as well as plain members.
    rt::Value record = rt::Value::object({{"name", "Ada"}, {"score", 12},
        {"flags", rt::Value::array({true, rt::Value::null()})}, {"nested", rt::Value::object({{"x", 1.5}})}});
    storage().storeObject("myobject72.file", record);
    rt::Value back = storage().loadObject("myobject72.file");
    EXPECT_TRUE(back.deepEquals(record));
    EXPECT_NE(back.asObject(), record.asObject()) << "a new instance";
    EXPECT_EQ(storage().loadText("myobject72.file"), std::nullopt);
    EXPECT_EQ(storage().loadBytes("myobject72.file"), nullptr);

    // A text that looks like a number must stay a text: loadObject() hands back the string "6",
    // not 6.
    storage().storeText("text.txt", "6");
    EXPECT_EQ(storage().loadBytes("text.txt"), nullptr);
    EXPECT_EQ(storage().loadObject("text.txt"), rt::Value("6"));
    EXPECT_TRUE(log.lines().empty()) << "a kind mismatch is not logged";
}

TEST_F(StorageManagerTest, KeysComeAndGo)
{
    // For a key with no file, the loads return before anything is opened and remove() does
    // nothing, so none of these calls logs a line.
    EXPECT_FALSE(storage().exists("flag.file"));
    EXPECT_EQ(storage().loadText("flag.file"), std::nullopt);
    EXPECT_TRUE(storage().loadObject("flag.file").isNull());
    storage().remove("flag.file");
    storage().storeObject("flag.file", true);
    // False is a value in its own right and must not be mistaken for null or for a missing key
    // when it is read back.
    storage().storeObject("flag.file", false);
    EXPECT_TRUE(storage().exists("flag.file"));
    EXPECT_EQ(storage().loadObject("flag.file"), rt::Value(false)) << "the second store wins";
    EXPECT_EQ(storage().resolvePath("flag.file").nativePath(), (dirs.storage() / "flag.file").string());
    storage().remove("flag.file");
    EXPECT_FALSE(storage().exists("flag.file"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StorageManagerTest, ACorruptFileReadsAsNullWithItsLogLineAndStays)
{
    struct Row {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // The truncated string announces 4 bytes, as (4 << 1) | 1 = 0x09, but only one follows. The
    // plain text fails at once, since 'h' (0x68) is not an AMF 3 marker.
    const Row rows[] = {
        {"empty file", {}},
        {"unknown marker", {0x7F}},
        {"truncated string", {0x06, 0x09, 'a'}},
        {"text, not AMF", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one key and so produce identical lines; without clearing, the count below
        // would include those of earlier rows.
        log.clear();
        StorageTestDirectory::write(dirs.storage() / "bad.txt", row.bytes);
        EXPECT_EQ(storage().loadText("bad.txt"), std::nullopt);
        EXPECT_TRUE(storage().loadObject("bad.txt").isNull());
        EXPECT_EQ(storage().loadBytes("bad.txt"), nullptr);
        // One line for each of the three loads: the failure is not remembered, so the file is
        // parsed again each time.
        EXPECT_EQ(log.lines(), std::vector<std::string>(3, corruptLine("bad.txt")));
        EXPECT_TRUE(storage().exists("bad.txt"));
    }
}

TEST_F(StorageManagerTest, AStoreThatFailsKeepsThePreviousValue)
{
    storage().storeText("brimMyUserData.amf", "old");
    std::vector<std::string> full;
    // The signal is static and outlives this test, while the listener captures the local `full` by
    // reference, so it has to be removed before the test returns.
    auto heard = brimble::Listener<std::string>::create([&](const std::string& key) { full.push_back(key); });
    StorageManager::diskFull().add(heard);
    // The process may write only small files for a moment, so writing the new value fails midway.
    struct sigaction ignore {
    }, previous {};
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write returns an error that the store can handle.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit {}, saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    // Only the soft limit is lowered, so the process can raise it again without privileges. The
    // limit covers the whole process, so it is restored right after the store.
    limit.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 1000 characters cannot fit in 64 bytes, so the write breaks off with part of the new value
    // in the temporary file.
    storage().storeText("brimMyUserData.amf", std::string(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(log.lines(),
        std::vector<std::string> {"[Error][BrimSdk] - Failed to store local data - Not enough space to store local "
                                  "file for key \"brimMyUserData.amf\""});
    StorageManager::diskFull().remove(heard);
    EXPECT_EQ(full, std::vector<std::string> {"brimMyUserData.amf"}) << "the player can be told";
    EXPECT_EQ(storage().loadText("brimMyUserData.amf"), "old");
    // Nothing but the key's file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dirs.storage()))
        names.push_back(entry.path().filename().string());
    // One name in the listing means that the failed store also deleted its temporary file.
    EXPECT_EQ(names, std::vector<std::string> {"brimMyUserData.amf"});
}

TEST_F(StorageManagerTest, AStoreInterruptedBeforeItsRenameKeepsTheOldValue)
{
    storage().storeText("dataVersion.txt", "5");
    // What a store cut off between writing its temporary file and renaming it leaves behind.
    StorageTestDirectory::write(dirs.storage() / ".dataVersion.txt.Ab12Cd", {0x06, 0x03, '6'});
    // The leftover is a well-formed "6" (length 1 as (1 << 1) | 1 = 0x03), so a load that picked
    // it up would be noticed. The next store must also succeed with that file present.
    EXPECT_EQ(storage().loadText("dataVersion.txt"), "5");
    storage().storeText("dataVersion.txt", "6");
    EXPECT_EQ(storage().loadText("dataVersion.txt"), "6");
    EXPECT_TRUE(log.lines().empty());
}

// A folder or a FIFO where a file goes is said to be one: not taken for a full disk, never opened.
TEST_F(StorageManagerTest, WhatStandsInAFilesPlaceIsNamedAndNeverOpened)
{
    std::filesystem::create_directories(dirs.storage() / "taken");
    storage().storeText("taken", "x");
    const std::string folder = (dirs.storage() / "taken").string();
    // The folder message is chosen only after the error has proved not to be the one for lack of
    // space, so diskFull() is not dispatched here.
    EXPECT_EQ(log.lines(),
        std::vector<std::string> {"[Error][BrimSdk] - Failed to store local data - Cannot store local file for key "
                                  "\"taken\": a folder stands in its place ("
            + folder + ")"});
    log.clear();
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that skipped
    // the regular file check would hang here. The assertion is fatal because a missing FIFO would
    // load as null without a log line.
    ASSERT_EQ(::mkfifo((dirs.storage() / "piped").c_str(), 0600), 0);
    for (const char* key : {"taken", "piped"}) {
        SCOPED_TRACE(key);
        log.clear();
        EXPECT_TRUE(storage().loadObject(key).isNull());
        EXPECT_EQ(log.lines(),
            std::vector<std::string> {"[Error][BrimSdk] - Failed to load local data - Cannot read local file for key \""
                + std::string(key) + "\": it is not a regular file (" + (dirs.storage() / key).string() + ")"});
    }
}

TEST_F(StorageManagerTest, RemoveFileTakesPathsAndIgnoresWhatItCannotDelete)
{
    // These files lie outside the storage directory: removeFile() takes whole paths, not keys.
    StorageTestDirectory::write(dirs.root / "sent.jpg", {1});
    StorageTestDirectory::write(dirs.root / "sent 2.jpg", {1});
    storage().removeFile((dirs.root / "sent.jpg").string());
    // The same call accepts a file's URL, and the space in the name has to survive the conversion
    // back to a path.
    storage().removeFile(rt::File((dirs.root / "sent 2.jpg").string()).url());
    EXPECT_FALSE(std::filesystem::exists(dirs.root / "sent.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dirs.root / "sent 2.jpg"));
    storage().removeFile((dirs.root / "missing.jpg").string());
    storage().removeFile("http://example.com/picture.jpg");
    // Deleting a directory throws, as the next test shows through remove(); removeFile() swallows
    // the error and the directory stays.
    storage().removeFile(dirs.storage().string()); // a directory
    EXPECT_TRUE(std::filesystem::exists(dirs.storage()));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StorageManagerTest, RemovePassesFileSystemErrorsOn)
{
    // remove() has no try block, unlike removeFile(), so callers must expect an IOError when the
    // key names something that cannot be deleted as a file.
    std::filesystem::create_directories(dirs.storage() / "folder");
    EXPECT_THROW(storage().remove("folder"), rt::IOError);
}

TEST_F(StorageManagerTest, OneInstanceChoosingItsDirectoryOnce)
{
    StorageManager& first = storage();
    EXPECT_EQ(&StorageManager::instance(), &first);
    try {
        // The constructor is public but throws while the singleton exists. It throws before
        // touching any shared state, so the first instance stays in use.
        StorageManager second;
        FAIL() << "a second construction throws";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "StorageManager should only be accessed via Brim.storage");
    }
    EXPECT_EQ(&StorageManager::instance(), &first);

    // `first` dangles from here on. The profile has to be set before the next storage() call,
    // because the constructor picks the directory then.
    StorageManager::resetForTesting();
    rt::Capabilities::useProfile("iPhone5");
    storage().storeText("k", "on iOS");
    EXPECT_TRUE(std::filesystem::exists(dirs.cache() / "k"));
    EXPECT_FALSE(std::filesystem::exists(dirs.storage() / "k"));
    // Without another reset the instance keeps the cache directory, so the key is still found
    // although the profile now names another platform.
    rt::Capabilities::useProfile("Android");
    EXPECT_EQ(storage().loadText("k"), "on iOS") << "the directory is chosen once";
}
