/*
 * Checks the credential store against real files in a temporary storage directory. Each test
 * creates its own directory first, because the shared instance resolves its path on every call and
 * so works in whichever directory is current. Results are checked both through the store and by
 * looking at the file's mode, place and raw bytes.
 */
#include "brimsdk/datastore/CredentialStore.h"

#include "runtime/loop/Capabilities.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brim {

namespace {

// Turns raw file content into text, so it can be searched and a mismatch is readable in the test
// output.
std::string textOf(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string joined(const BrimLogCapture& logs)
{
    std::string out;
    for (const auto& line : logs.lines())
        out += line + "\n";
    return out;
}

} // namespace

TEST(CredentialStore, KeepsNamedSecretsInAPrivateFileOfTheStorageDirectory)
{
    testing::StorageTestDirectory dir;
    CredentialStore& store = CredentialStore::instance();
    // With no file yet, a load finds nothing and does not fail.
    EXPECT_FALSE(store.load(CredentialStore::AUTH_TOKEN));
    ASSERT_TRUE(store.store(CredentialStore::AUTH_TOKEN, "tok-secret-1"));
    ASSERT_TRUE(store.store("passwordHash", "hash-2"));
    EXPECT_EQ(store.load(CredentialStore::AUTH_TOKEN), "tok-secret-1");
    EXPECT_EQ(store.load("passwordHash"), "hash-2");

    std::filesystem::path file = dir.storage() / CredentialStore::FILE_NAME;
    EXPECT_EQ(CredentialStore::file().nativePath(), file.string());
    EXPECT_EQ(CredentialStore::file().mode(), 0600u);

    // A file someone widened is narrowed again on the next write.
    std::filesystem::permissions(file, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
    // The secret is the one already held. The read that store() begins with sets the mode back
    // from 0640 to 0600, after which nothing is left to write.
    ASSERT_TRUE(store.store(CredentialStore::AUTH_TOKEN, "tok-secret-1"));
    EXPECT_EQ(CredentialStore::file().mode(), 0600u);

    // Removing one of two secrets rewrites the file with the other; removing the last one deletes
    // it.
    store.remove(CredentialStore::AUTH_TOKEN);
    EXPECT_FALSE(store.load(CredentialStore::AUTH_TOKEN));
    EXPECT_EQ(store.load("passwordHash"), "hash-2");
    store.remove("passwordHash");
    EXPECT_FALSE(std::filesystem::exists(file)) << "a store without secrets leaves no file";
}

TEST(CredentialStore, StaysInTheStorageDirectoryOnTheIPhoneProfile)
{
    testing::StorageTestDirectory dir;
    rt::Capabilities::useProfile("iPhone5");
    ASSERT_TRUE(CredentialStore::instance().store(CredentialStore::AUTH_TOKEN, "tok-ios"));
    EXPECT_TRUE(std::filesystem::exists(dir.storage() / CredentialStore::FILE_NAME));
    // Looks at the cache directory as well, since a second copy there would pass the check above.
    EXPECT_TRUE(std::filesystem::is_empty(dir.cache()));
}

TEST(CredentialStore, ADamagedFileHoldsNothingAndItsContentIsNotLogged)
{
    testing::StorageTestDirectory dir;
    // The capture has to be in place before the load, because the damage is reported while the
    // file is being read.
    BrimLogCapture logs;
    std::filesystem::path file = dir.storage() / CredentialStore::FILE_NAME;
    // The bytes contain the readable text "tok-leak", so the search of the log below would notice
    // if any of the content were repeated there.
    testing::StorageTestDirectory::write(file, {0x0A, 0x0B, 't', 'o', 'k', '-', 'l', 'e', 'a', 'k'});
    EXPECT_FALSE(CredentialStore::instance().load(CredentialStore::AUTH_TOKEN));
    EXPECT_EQ(joined(logs).find("tok-leak"), std::string::npos);
    EXPECT_NE(joined(logs).find("the credential file brimCredentials.amf cannot be read: set aside as "
                                "brimCredentials.amf.unreadable-1"),
        std::string::npos);
    // Kept aside as it was, for a look; its place is free.
    EXPECT_EQ(textOf(testing::StorageTestDirectory::read(dir.storage() / "brimCredentials.amf.unreadable-1")),
        textOf({0x0A, 0x0B, 't', 'o', 'k', '-', 'l', 'e', 'a', 'k'}));
    EXPECT_FALSE(std::filesystem::exists(file));
    // Writing starts a new file.
    ASSERT_TRUE(CredentialStore::instance().store(CredentialStore::AUTH_TOKEN, "tok-new"));
    EXPECT_EQ(CredentialStore::instance().load(CredentialStore::AUTH_TOKEN), "tok-new");
    // Looks for the token in the file's own bytes, which shows that it was written to the usual
    // path and not to the one set aside.
    EXPECT_NE(textOf(testing::StorageTestDirectory::read(file)).find("tok-new"), std::string::npos);
}

// While nothing is stored, the token comes from the record; a record without one, or a null
// record, gives none. Once a token is stored it wins, even though the same old record is passed in
// again.
TEST(CredentialStore, SignedInTokenFallsBackOnTheRecordOfAnOlderBuild)
{
    testing::StorageTestDirectory dir;
    rt::Value oldRecord = rt::Value::object({{"userId", "u1"}, {"authToken", "tok-old"}});
    EXPECT_EQ(CredentialStore::signedInToken(oldRecord), "tok-old");
    EXPECT_FALSE(CredentialStore::signedInToken(rt::Value::object({{"userId", "u1"}})));
    EXPECT_FALSE(CredentialStore::signedInToken(rt::Value::null()));
    ASSERT_TRUE(CredentialStore::instance().store(CredentialStore::AUTH_TOKEN, "tok-stored"));
    EXPECT_EQ(CredentialStore::signedInToken(oldRecord), "tok-stored");
}

} // namespace brim
