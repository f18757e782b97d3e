/*
 * Checks File against the real file system: resolving paths, converting to and from file URLs,
 * moving a file aside, creating and deleting, and the configurable directories. Every test works
 * under one scratch folder that the fixture makes before the test and removes after it. Files are
 * written with std::ofstream and folders checked with std::filesystem, so File's answers are
 * compared with what is really on disk.
 */
#include "runtime/files/File.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace rt;
namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder;
        // clearing the folder first removes what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("brimble-file-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(FileTest, ResolvesPathsAndURLs)
{
    File base(root.string());
    // Neither a nor b exists on disk here, so the ".." has to be resolved from the text of the
    // path alone.
    File f = base.resolvePath("a/b/../c d.txt");
    EXPECT_EQ(f.nativePath(), (root / "a" / "c d.txt").string());
    EXPECT_EQ(f.name(), "c d.txt");
    EXPECT_EQ(f.extension(), "txt");
    EXPECT_EQ(f.parent().nativePath(), (root / "a").string());
    // An absolute path replaces the base instead of being appended to it.
    EXPECT_EQ(base.resolvePath("/etc/hosts").nativePath(), "/etc/hosts");
    EXPECT_EQ(f.url(), "file://" + (root / "a").string() + "/c%20d.txt");

    File back(f.url());
    EXPECT_EQ(back.nativePath(), f.nativePath());
    // Escapes decode to raw bytes: %C3%A9 becomes the two UTF-8 bytes of one character.
    EXPECT_EQ(File("file:///tmp/x%C3%A9").nativePath(), "/tmp/x\xC3\xA9");
    EXPECT_EQ(File("file://localhost/tmp/y").nativePath(), "/tmp/y");

    // In order: a host other than localhost, an escape cut short, an escaped NUL byte, another
    // scheme, and a URL whose path is not absolute.
    for (const char* bad : {"file://elsewhere/x", "file:///a%2", "file:///a%00b", "http://host/x", "file:relative"})
        EXPECT_THROW(File {bad}, ArgumentError) << bad;
}

TEST_F(FileTest, SetAsideKeepsWhatStoodThereUnderTheFirstFreeName)
{
    File file = File(root.string()).resolvePath("data.db");
    EXPECT_FALSE(file.setAside().has_value()) << "nothing to move";
    // The temporary stream closes at the end of the statement, so the 7 bytes are on disk before
    // setAside runs.
    std::ofstream(file.nativePath()) << "damaged";
    std::ofstream(file.nativePath() + ".unreadable-1") << "an earlier one";
    auto aside = file.setAside();
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(aside->name(), "data.db.unreadable-2");
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(aside->size(), 7u);
    EXPECT_EQ(File(file.nativePath() + ".unreadable-1").size(), 14u) << "an earlier one stays";
    // A folder in a file's place moves as well, with what it holds.
    fs::create_directories(root / "data.db" / "inside");
    // Suffixes 1 and 2 are both taken by now, so the folder must get 3.
    aside = file.setAside();
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(aside->name(), "data.db.unreadable-3");
    EXPECT_TRUE(fs::is_directory(root / "data.db.unreadable-3" / "inside"));
    EXPECT_FALSE(file.exists());
}

TEST_F(FileTest, ExistsCreateAndDelete)
{
    // Neither "one" nor "two" exists yet, so createDirectory has to make the parent as well.
    File dir = File(root.string()).resolvePath("one/two");
    EXPECT_FALSE(dir.exists());
    dir.createDirectory();
    EXPECT_TRUE(dir.exists());
    EXPECT_TRUE(dir.isDirectory());
    dir.createDirectory(); // already there: nothing

    File file = dir.resolvePath("f.bin");
    std::ofstream(file.nativePath()) << "12345";
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(file.isDirectory());
    EXPECT_EQ(file.size(), 5u);
    ASSERT_EQ(dir.getDirectoryListing().size(), 1u);
    EXPECT_THROW(file.createDirectory(), IOError);
    file.deleteFile();
    EXPECT_FALSE(file.exists());

    // A try block instead of EXPECT_THROW, because the error's id is checked too: deleting a file
    // that is already gone must report 3003.
    try {
        file.deleteFile();
        FAIL();
    } catch (const IOError& e) {
        EXPECT_EQ(e.errorID(), 3003);
    }
    // deleteFile refuses a directory, even one that is empty as here.
    EXPECT_THROW(dir.deleteFile(), IOError);
    EXPECT_THROW(File().deleteFile(), IOError);
}

TEST_F(FileTest, DirectoriesComeFromSettingsAndAreCreated)
{
    // The setters are static, so these values belong to the whole process and not to one File.
    // None of the three folders exists at this point; storage and cache must exist once their
    // getters have returned, while for the application directory only the path is checked.
    File::setApplicationStorageDirectory((root / "storage").string());
    File::setCacheDirectory((root / "cache").string());
    File::setApplicationDirectory((root / "app").string());
    EXPECT_EQ(File::applicationStorageDirectory().nativePath(), (root / "storage").string());
    EXPECT_TRUE(fs::is_directory(root / "storage"));
    EXPECT_TRUE(File::cacheDirectory().isDirectory());
    EXPECT_EQ(File::applicationDirectory().nativePath(), (root / "app").string());
    EXPECT_EQ(File::applicationStorageDirectory().resolvePath("data.db").nativePath(),
        (root / "storage" / "data.db").string());
}

} // namespace
