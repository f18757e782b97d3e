/*
 * Exercises the process-wide keychain object against real files in a temporary folder, and against
 * the session's secret service where there is one. The fixture configures the shared object before
 * a test and resets it after, so no test inherits another's folder or group. Besides the returned
 * statuses, the tests look at the disk directly: permissions, file names, set-aside copies and
 * what a second process sees.
 */
#include "platform/native/halves/Keychain.h"

#include "platform/native/common/DeviceLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace brimble::native {
namespace {

namespace fs = std::filesystem;
using Status = Keychain::Status;

class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs at the same time apart. The inner folder is not created
        // here, so the keychain has to make it and its mode can be checked.
        folder = fs::temp_directory_path() / ("keychain-test-" + std::to_string(::getpid())) / "keychain";
        fs::remove_all(folder.parent_path());
        keychain().configure(Keychain::Backend::Files, folder);
        keychain().setAccessGroup("TEAM01.com.corvane");
        DeviceLog::clear();
    }
    void TearDown() override
    {
        keychain().reset();
        fs::remove_all(folder.parent_path());
    }
    static Keychain& keychain() { return Keychain::shared(); }
    // The mask drops the file-type bits that st_mode carries, leaving the permissions to compare.
    // If stat fails, the expectation reports it and the mode reads as 0.
    static unsigned modeOf(const fs::path& path)
    {
        struct stat st { };
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    }
    // Names the fixture's group explicitly, so the path stays the same when a test switches to
    // another group.
    fs::path groupFile() const { return keychain().fileFor(std::string("TEAM01.com.corvane")); }
    // Goes around the keychain to put down content that it would not write itself.
    void writeGroupFile(const std::string& bytes) const
    {
        fs::create_directories(folder);
        std::ofstream(groupFile(), std::ios::binary) << bytes;
    }

    fs::path folder;
};

TEST_F(KeychainTest, ItemsAreKeptOwnerOnlyAndReplacedWhole)
{
    EXPECT_EQ(keychain().add("SSO", "{\"userId\":\"1\"}"), Status::Success);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(groupFile()), 0600u);
    EXPECT_EQ(keychain().add("SSO", "second"), Status::DuplicateItem) << "an add never overwrites";
    EXPECT_EQ(keychain().copyMatching("SSO"), "{\"userId\":\"1\"}");
    EXPECT_EQ(keychain().update("SSO", "second"), Status::Success);
    EXPECT_EQ(keychain().copyMatching("SSO"), "second");
    // Checked again because the update has put a new file in the old one's place.
    EXPECT_EQ(modeOf(groupFile()), 0600u);
    // Nothing but the file and the lock is left behind by the replacements.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 2);

    // Removing the last item deletes the group's file, so the calls after it start from a missing
    // file and must still answer ItemNotFound.
    EXPECT_EQ(keychain().remove("SSO"), Status::Success);
    EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt);
    EXPECT_EQ(keychain().remove("SSO"), Status::ItemNotFound);
    EXPECT_EQ(keychain().update("SSO", "x"), Status::ItemNotFound);
}

TEST_F(KeychainTest, EachAccessGroupHasItsOwnFileAndNoGroupNamesAnotherPath)
{
    keychain().add("SSO", "team one");
    keychain().setAccessGroup(std::nullopt);
    EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt) << "items of no group are apart from a group's";
    keychain().add("SSO", "no group");
    // Used as a path, this would lead from the folder up to the temporary directory and into
    // "escape". Escaped, it is one file name, "group-..%2F..%2Fescape%2Fx.keychain".
    keychain().setAccessGroup("../../escape/x");
    keychain().add("SSO", "odd group");
    EXPECT_EQ(keychain().copyMatching("SSO"), "odd group");
    EXPECT_EQ(keychain().fileFor(std::string("../../escape/x")).parent_path(), folder);
    EXPECT_FALSE(fs::exists(folder.parent_path().parent_path() / "escape"));
    // Going back to the earlier groups shows that the writes in between did not touch their items.
    keychain().setAccessGroup("TEAM01.com.corvane");
    EXPECT_EQ(keychain().copyMatching("SSO"), "team one");
    keychain().setAccessGroup(std::nullopt);
    EXPECT_EQ(keychain().copyMatching("SSO"), "no group");
}

TEST_F(KeychainTest, AnUnreadableFileIsSetAsideAndReadsAsEmpty)
{
    // The cases fail at different checks. The last has to be refused while the file is read or
    // parsed: the UTF-8 check in copyMatching comes later and would not set the file aside.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not JSON", "{\"SSO\": "},
        {"not an object", "[\"SSO\"]"},
        {"a value not a text", "{\"SSO\": 3}"},
        {"not UTF-8", "{\"SSO\": \"\xff\xfe\"}"},
    };
    int n = 0;
    for (const auto& c : cases) {
        writeGroupFile(c.bytes);
        EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt) << c.name;
        ++n;
        fs::path aside = groupFile();
        // Earlier copies stay in place, so the number grows with each case, from 1 to 4.
        aside += ".unreadable-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(aside)) << c.name << ": each earlier copy is kept";
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists(groupFile())) << c.name;
    }
    // A FIFO in the file's place is not waited on: unreadable, and set aside like the others.
    ASSERT_EQ(::mkfifo(groupFile().c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and here there is none; a plain open
    // would hang the test.
    EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt);
    // n is still 4 here, so the FIFO gets the suffix 5. The rename moves the FIFO itself, which is
    // why its type can be checked.
    fs::path fifoAside = groupFile();
    fifoAside += ".unreadable-" + std::to_string(n + 1);
    EXPECT_TRUE(fs::is_fifo(fifoAside));
    bool logged = false;
    for (const auto& line : DeviceLog::lines())
        logged = logged || line.find("is unreadable: set aside as") != std::string::npos;
    EXPECT_TRUE(logged);
    // The group works again at once.
    EXPECT_EQ(keychain().add("SSO", "fresh"), Status::Success);
    EXPECT_EQ(keychain().copyMatching("SSO"), "fresh");
}

TEST_F(KeychainTest, WithoutAFolderNothingIsKept)
{
    // An empty folder stops the file backend before any path is built; changes answer Failed and a
    // lookup answers none.
    keychain().configure(Keychain::Backend::Files, {});
    EXPECT_EQ(keychain().add("SSO", "x"), Status::Failed);
    EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt);
    EXPECT_EQ(keychain().remove("SSO"), Status::Failed);
}

TEST_F(KeychainTest, AnotherProcessOfTheMachineReadsAndWritesTheSameItems)
{
    keychain().add("SSO", "written by this app");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The child starts with a copy of the configured keychain object, so it works on the same
    // folder and group without being set up again.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another app of the same access group: a process of its own.
        ::close(pipeFds[0]);
        // A failed expectation in the child would not reach the parent's test result, so the child
        // reports its findings as text through the pipe.
        std::string read = keychain().copyMatching("SSO").value_or("(none)");
        bool updated = keychain().update("SSO", "written by the other app") == Status::Success;
        read += updated ? "|updated" : "|not updated";
        // _exit leaves without running the rest of the test program; TearDown in the child would
        // delete the folder the parent still needs.
        ssize_t written = ::write(pipeFds[1], read.data(), read.size());
        ::_exit(written == static_cast<ssize_t>(read.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    // The loop below ends when every write end is closed, which is why the parent has closed its
    // own copy first.
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    // Waiting comes before the last lookup, so the child has finished. The parent sees the new
    // value because items are read from the file on every call.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(answer, "written by this app|updated");
    EXPECT_EQ(keychain().copyMatching("SSO"), "written by the other app");
}

// The desktop's own keychain, where a session offers one (a secret service on its session bus);
// headless runs have none and skip.
TEST_F(KeychainTest, TheSecretServiceKeepsTheItemsOfEachAccessGroup)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no session bus, so no secret service";
    // The folder is left empty on purpose: nothing in this backend should need one.
    keychain().configure(Keychain::Backend::SecretService, {});
    // The process id in the group keeps the test away from items other programs or runs have
    // stored.
    keychain().setAccessGroup("TEAM01.com.corvane.test-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left; the result does not
    // matter.
    keychain().remove("SSO");
    // The first add doubles as a probe, since a bus address alone does not mean a secret service
    // answers.
    if (keychain().add("SSO", "first") == Status::Failed)
        GTEST_SKIP() << "the session bus offers no secret service";
    EXPECT_EQ(keychain().add("SSO", "second"), Status::DuplicateItem);
    EXPECT_EQ(keychain().copyMatching("SSO"), "first");
    EXPECT_EQ(keychain().update("SSO", "second"), Status::Success);
    EXPECT_EQ(keychain().copyMatching("SSO"), "second");
    keychain().setAccessGroup("TEAM02.com.corvane.test-" + std::to_string(::getpid()));
    EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt) << "another access group sees none of it";
    keychain().setAccessGroup("TEAM01.com.corvane.test-" + std::to_string(::getpid()));
    // The test removes its own item, because the fixture's TearDown cleans up files and not the
    // secret service.
    EXPECT_EQ(keychain().remove("SSO"), Status::Success);
    EXPECT_EQ(keychain().copyMatching("SSO"), std::nullopt);
    EXPECT_FALSE(fs::exists(folder)) << "no file is written";
}

} // namespace
} // namespace brimble::native
