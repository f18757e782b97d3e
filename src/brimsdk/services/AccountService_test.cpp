/*
 * Drives the account service from server-shaped objects to the records, signals and files that
 * come out of them. Most tests hand a hand-written object to processMeData and then read the same
 * shared record back, so a later object shows what is overwritten and what is kept. The player
 * counts as signed in only once the library also holds the id, which is why some tests go through
 * signIn and others call the service directly. Signals wait in a queue that a test releases
 * itself, and futures that need no server are expected to be complete on return. The last two
 * tests follow the session token through the cached user file and the credential store.
 */
#include "brimsdk/services/AccountService.h"

#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimEditableProfile.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/datastore/StorageManager.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/brimsdk/BrimLogCapture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brim {

namespace {

using rt::Value;

class AccountServiceTest : public testing::AccountsTestLibrary {
protected:
    // The flag goes straight to the base fixture; tests run without the real database unless a
    // derived fixture asks for it.
    explicit AccountServiceTest(bool realDatabase = false)
        : AccountsTestLibrary(realDatabase)
    {
    }
    AccountService& accounts() { return Brim::accountService(); }
    // processMeData alone builds the record but leaves nobody signed in; setting the id is what
    // makes the "own user" rules apply, such as those for the player's own user name. An object
    // without a user id gives null and leaves the current id as it was.
    std::shared_ptr<BrimMe> signIn(const Value& meData)
    {
        auto me = accounts().processMeData(meData);
        if (me)
            Brim::setMeID(me->id());
        return me;
    }
    static Value list(std::initializer_list<Value> items) { return Value::array(items); }
    // Every file under storage and cache whose bytes hold the text.
    std::vector<std::string> filesHolding(const std::string& text) const
    {
        // Names are collected without their directory, and a file of the same name in both storage
        // and cache is listed twice. Comparing the result with a one-element list therefore also
        // proves that there is a single copy.
        std::vector<std::string> found;
        for (const auto& dir : {directory.storage(), directory.cache()}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
                // The recursive walk yields directories too, which have no bytes to search.
                if (!entry.is_regular_file())
                    continue;
                // Binary mode keeps the bytes as they are on disk, so the search also works on
                // files that are not text, such as the database.
                std::ifstream in(entry.path(), std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (bytes.find(text) != std::string::npos)
                    found.push_back(entry.path().filename().string());
            }
        }
        return found;
    }
};

// Uses the real database, so that a search of the files for the token covers what the models write
// there as well.
class AccountServiceFilesTest : public AccountServiceTest {
protected:
    AccountServiceFilesTest()
        : AccountServiceTest(true)
    {
    }
};

} // namespace

TEST_F(AccountServiceTest, MeObjectBuildsTheRecordItsAccountProfileAndVip)
{
    Value meData = Value::object({{"id", "u1"}, {"username", "ann_l"}, {"firstName", "Ann"}, {"authToken", "tok-1"},
        {"emails", list({"ann@x.org"})}, {"vip", Value::object({{"isActive", true}})},
        {"data", Value::object({{"level", 3}})}, {"isAnonymous", true}});
    auto me = accounts().processMeData(meData);
    ASSERT_NE(me, nullptr);
    // The object was sent with "id" only. The argument is a const reference, yet the copied
    // "userId" is visible here because a Value refers to its object rather than holding a copy of
    // it.
    EXPECT_EQ(meData.get("userId").toString(), "u1");
    EXPECT_EQ(me->id(), "u1");
    EXPECT_EQ(me->account()->authToken(), "tok-1");
    EXPECT_EQ(me->profile()->userName(), "ann_l");
    ASSERT_NE(me->vip(), nullptr);
    // The "vip" object carried no id of its own; the record takes the user's.
    EXPECT_EQ(me->vip()->id(), "u1");
    EXPECT_TRUE(me->vip()->isActive());
    EXPECT_EQ(me->vip()->endDate(), std::nullopt);
    EXPECT_EQ(me->getData("level").toNumber(), 3);
    EXPECT_TRUE(me->isAnonymous());
    EXPECT_EQ(Store::instance().getModel<BrimUser>("u1"), nullptr) << "the player is a BrimMe, not a BrimUser";

    // A later object without "vip" keeps it; one without a user id makes nothing.
    accounts().processMeData(Value::object({{"userId", "u1"}}));
    // The pointer from the first call is read again, so this also shows that the second object
    // updated the existing record instead of replacing it.
    EXPECT_TRUE(me->vip()->isActive());
    EXPECT_EQ(accounts().processMeData(Value::object({{"username", "x"}})), nullptr);
    auto noVip = accounts().processMeData(Value::object({{"userId", "u2"}}));
    EXPECT_EQ(noVip->vip(), nullptr);
}

TEST_F(AccountServiceTest, EveryMeObjectHandsTheKeychainFreshCredentials)
{
    accounts().processMeData(Value::object({{"userId", "u1"}, {"authToken", "tok-1"}}));
    Value first = rt::JSON::parse(*sso->credentials);
    EXPECT_EQ(first.get("userId").toString(), "u1");
    EXPECT_EQ(first.get("authToken").toString(), "tok-1");
    EXPECT_EQ(first.get("authAppId").toString(), "Brimble");
    loop.advance(5000);
    // No token is sent this time; the one the record kept from the first object is enough for the
    // credentials to be written again.
    accounts().processMeData(Value::object({{"userId", "u1"}}));
    Value second = rt::JSON::parse(*sso->credentials);
    // The time comes from the loop's clock, so advancing it by 5000 gives a difference of exactly
    // 5000. A zero difference would mean that the second object wrote nothing.
    EXPECT_EQ(second.get("lastConnectionTime").toNumber() - first.get("lastConnectionTime").toNumber(), 5000);
}

TEST_F(AccountServiceTest, PrivacySettingsSetOnlyTheirFlags)
{
    auto me = accounts().processMeData(Value::object(
        {{"userId", "u1"}, {"authToken", "tok-1"}, {"privacySettings", Value::object({{"showLocation", true}})}}));
    // Started after the first object, so that only the lines of the second one are counted.
    BrimLogCapture logs;
    accounts().processMeData(Value::object({{"userId", "u1"},
        {"privacySettings",
            Value::object({{"showGender", true}, {"appearInSearch", false}, {"authToken", "tok-evil"},
                {"emails", list({"evil@x.org"})}, {"canEditUserName", false}})}}));
    const auto& account = *me->account();
    EXPECT_TRUE(account.showGender());
    EXPECT_FALSE(account.appearInSearch());
    EXPECT_TRUE(account.showLocation()) << "flags not sent keep their values";
    EXPECT_EQ(account.authToken(), "tok-1");
    EXPECT_EQ(account.emails()->length(), 0u);
    EXPECT_TRUE(account.canEditUserName());
    // One line for each of the three members that are no privacy flags: "authToken", "emails" and
    // "canEditUserName". The two flags are taken without a line.
    EXPECT_EQ(logs.lines().size(), 3u);
}

TEST_F(AccountServiceTest, ConfirmedAddressesDropTheirRemindersOnlyAfterInitialisation)
{
    // Starts with an address that has no reminder, so that both later lists are real changes. The
    // phone reminder below has content shaped like an address, which makes its type the only thing
    // that can save it.
    auto me = signIn(Value::object({{"userId", "u1"}, {"emails", list({"b@x.org"})}}));
    for (const auto& [content, type] :
        {std::pair {"a@x.org", "email"}, {"c@x.org", "email"}, {"a@x.org.ph", "phoneNumber"}})
        accounts().processReminderData(Value::object({{"content", content}, {"type", type}}));
    int heard = 0;
    accounts().validatedEmail->add([&] { ++heard; });

    // Before the library's initialisation the list changes, nothing is queued.
    accounts().processMeData(Value::object({{"userId", "u1"}, {"emails", list({"a@x.org"})}}));
    // Released before the count is read; otherwise zero could just mean that a signal was still
    // waiting.
    BrimSignalQueue::instance().releaseSignalDispatchQueue();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(accounts().getCachedReminders().size(), 3u);
    ASSERT_EQ(me->account()->emails()->length(), 1u);
    EXPECT_EQ(me->account()->emails()->at(0).toString(), "a@x.org");

    // From here on a change of addresses is queued. The next list must differ from the stored one
    // to count, hence the second address.
    Brim::initialize()->complete(Value::null());
    accounts().processMeData(Value::object({{"userId", "u1"}, {"emails", list({"a@x.org", "a@x.org.ph"})}}));
    EXPECT_EQ(accounts().getCachedReminders().size(), 3u) << "queued, not dispatched";
    BrimSignalQueue::instance().releaseSignalDispatchQueue();
    EXPECT_EQ(heard, 1);
    std::vector<std::string> left;
    for (const auto& r : accounts().getCachedReminders())
        left.push_back(*r->content());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"a@x.org.ph", "c@x.org"})) << "a phone reminder is never removed so";
}

TEST_F(AccountServiceTest, ChangedTokenUpdatesTheCurrentApp)
{
    accounts().processMeData(Value::object({{"userId", "u1"}, {"authToken", "tok-1"}}));
    auto app = Store::instance().getModel<BrimApp>("Brimble");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->authToken(), "tok-1");
    // A marker that differs from the account's token. If it survives the next object, the app is
    // updated on a change of the account's token, not whenever the two differ.
    app->changeProperty("_authToken", "set-elsewhere");
    accounts().processMeData(Value::object({{"userId", "u1"}, {"authToken", "tok-1"}}));
    EXPECT_EQ(app->authToken(), "set-elsewhere") << "an unchanged token leaves the app alone";
    accounts().processMeData(Value::object({{"userId", "u1"}, {"authToken", "tok-2"}}));
    EXPECT_EQ(app->authToken(), "tok-2");
}

TEST_F(AccountServiceTest, RemindersAreKeyedByContentAndListedByType)
{
    EXPECT_TRUE(accounts().getCachedRemindersOfType(std::string("email")).empty());
    // Content is the key of a reminder, so an object without it makes none.
    EXPECT_EQ(accounts().processReminderData(Value::object({{"type", "email"}})), nullptr);
    auto phone = accounts().processReminderData(Value::object({{"content", "+331"}, {"type", "phoneNumber"}}));
    // No deadline was sent; infinity stands for that, so comparisons with a time still work.
    EXPECT_EQ(phone->deadline(), std::numeric_limits<double>::infinity());
    auto again = accounts().processReminderData(Value::object({{"content", "+331"}, {"deadline", 1700000000}}));
    // Same content, same record: the second object only adds the deadline. It has no "type", yet
    // the last check still finds the reminder under "phoneNumber", so members not sent are kept.
    EXPECT_EQ(again, phone);
    EXPECT_EQ(phone->deadline(), 1700000000);
    accounts().processReminderData(Value::object({{"content", "a@x.org"}, {"type", "email"}}));
    EXPECT_EQ(accounts().getCachedRemindersOfType(std::nullopt).size(), 2u);
    ASSERT_EQ(accounts().getCachedRemindersOfType(std::string("phoneNumber")).size(), 1u);
}

TEST_F(AccountServiceTest, UserNamesAreCheckedLocally)
{
    // validateUsername is static and takes the player's id from the library; without this sign-in
    // the row for "brim_42" would have no own id to match.
    signIn(Value::object({{"userId", "42"}}));
    // One letter and 24 more make 25 characters, the longest name accepted; the row that appends
    // "c" has 26. The row with 22 letters and "-c" is again 25 long, so there the hyphen decides
    // and not the length.
    const std::string allowed25 = "a" + std::string(24, 'b');
    struct Row {
        std::string name;
        bool forMe;
        std::string key;
    };
    const std::vector<Row> rows = {
        {"", true, "noFeedback"},
        {"a", true, "usernameTooShort"},
        {"ab", true, "success"},
        {"Ab", true, "usernameFirstCharacterError"},
        {"1ab", true, "usernameFirstCharacterError"},
        {"a-b", true, "usernameDefaultFormatError"},
        {allowed25, true, "success"},
        {allowed25 + "c", true, "usernameTooLong"},
        {"a" + std::string(22, 'b') + "-c", true, "usernameDefaultFormatError"},
        {"a.b_9", true, "success"},
        {"brim_x", true, "usernameBrim_ReservedError"},
        {"brim_x", false, "success"},
        {"brim_42", true, "success"}, // the player's own default name: the format decides
        {"brim_43", true, "usernameBrim_ReservedError"},
        {"a" + std::string(100000, 'b'), true, "usernameTooLong"},
        {"a\xc3\xa9", true, "usernameDefaultFormatError"},
    };
    for (const auto& row : rows) {
        // Cut to 30 characters, since one row has a name of 100001.
        SCOPED_TRACE(row.name.substr(0, 30));
        EXPECT_EQ(AccountService::validateUsername(row.name, row.forMe), row.key);
    }
}

TEST_F(AccountServiceTest, UserNameChangesFollowTheAccountsPermission)
{
    auto me = signIn(Value::object({{"userId", "42"}, {"username", "ann_l"}, {"canEditUsername", false}}));
    BrimEditableProfile locked(me);
    // The current name is accepted even on a locked account, because it changes nothing.
    EXPECT_TRUE(locked.setUserName("ann_l"));
    EXPECT_FALSE(locked.setUserName("bob"));
    EXPECT_FALSE(locked.updateMap().hasOwn("username"));

    accounts().processMeData(Value::object({{"userId", "42"}, {"username", "Bad Name"}}));
    BrimEditableProfile invalid(me);
    // The stored name "Bad Name" fails the local check, and then the new name enters the update
    // map although the account is locked. The result is still false, so it does not tell whether
    // the map holds a name.
    EXPECT_FALSE(invalid.setUserName("bob"));
    EXPECT_EQ(invalid.updateMap().get("username").toString(), "bob");

    accounts().processMeData(Value::object({{"userId", "42"}, {"firstName", "Ann"}}));
    BrimEditableProfile names(me);
    names.setFirstName(std::string("Ann"));
    EXPECT_TRUE(names.updateMap().asObject()->empty()) << "an equal value changes nothing";
    names.setBio(std::string("quizzer"));
    // The bio travels under the key "description".
    EXPECT_EQ(names.updateMap().get("description").toString(), "quizzer");
}

TEST_F(AccountServiceTest, EmailChecksThatNeedNoServer)
{
    struct Row {
        std::string email;
        bool checkAvail;
        std::string outcome;
    };
    for (const Row& row : std::vector<Row> {{"", true, "fail noFeedback"}, {"ann.x.org", false, "fail INVALID_EMAIL"},
             {"ann@x.org", false, "ok success"}}) {
        SCOPED_TRACE(row.email);
        auto f = accounts().validateEmail(row.email, row.checkAvail);
        // With the future complete, the callbacks below run as they are added, so the outcome can
        // be compared without running the loop.
        ASSERT_TRUE(f->isComplete());
        std::string outcome;
        f->onSuccess([&](const Value& v) { outcome = "ok " + v.toString(); });
        f->onError([&](const brimble::Failure& e) { outcome = "fail " + e.toString(); });
        EXPECT_EQ(outcome, row.outcome);
    }
    auto own = signIn(Value::object({{"userId", "42"}, {"username", "ann_l"}}));
    // The player's own current name needs no question to the server.
    EXPECT_TRUE(accounts().validateUsernameAndCheckAvailability("ann_l")->isComplete());
    auto invalid = accounts().validateUsernameAndCheckAvailability("A");
    ASSERT_TRUE(invalid->isComplete());
    std::string error;
    invalid->onError([&](const brimble::Failure& e) { error = e.toString(); });
    // "A" is both too short and wrongly started; the error shows that the first character is
    // checked before the minimum length.
    EXPECT_EQ(error, "usernameFirstCharacterError");
}

TEST_F(AccountServiceTest, GetMeWithoutAPlayerFailsWithoutARequest)
{
    BrimLogCapture logs;
    auto f = accounts().getMe(true);
    ASSERT_TRUE(f->isComplete());
    bool failedWithNull = false;
    // The failure carries null instead of a message; the reason is only in the log.
    f->onError([&](const brimble::Failure& e) { failedWithNull = e.value().isNull(); });
    EXPECT_TRUE(failedWithNull);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("cannot get me without being logged in"), std::string::npos);
}

TEST_F(AccountServiceFilesTest, TheCachedFileKeepsEightMembersAndOnlyTheCredentialFileTheToken)
{
    rt::Capabilities::useProfile("iPhone5");
    // Follows the change of profile, so that the storage manager used from here on works under the
    // iOS profile, which puts the cached file in the cache directory.
    StorageManager::resetForTesting();
    accounts().processMeData(Value::object(
        {{"userId", "u1"}, {"username", "ann_l"}, {"firstName", "Ann"}, {"lastName", "Lee"}, {"facebookId", "fb1"},
            {"authToken", "tok-secret-77"}, {"emails", list({"a@x.org"})}, {"phoneNumbers", list({"+331"})}}));
    // The records reach the model database.
    auto drained = LocalDatabase::executeStatementInQueue("SELECT 1");
    // The statement waits its turn behind the queued writes, so its completion means they are
    // done. Without the wait, the token search below could pass simply because the records were
    // not written yet.
    ASSERT_TRUE(loop->runUntil([&] { return drained->isComplete(); }));
    ASSERT_TRUE(std::filesystem::exists(directory.cache() / "data.db")
        || std::filesystem::exists(directory.storage() / "data.db"));

    Value cached = StorageManager::instance().loadObject(AccountService::ME_DATA_FILE);
    ASSERT_TRUE(cached.isObject());
    std::vector<std::string> members = cached.asObject()->keys();
    std::sort(members.begin(), members.end());
    // Eight members were sent and eight are kept, but not the same ones: "authToken" is left out
    // and "pictureUrl" is added.
    EXPECT_EQ(members,
        (std::vector<std::string> {
            "emails", "facebookId", "firstName", "lastName", "phoneNumbers", "pictureUrl", "userId", "username"}));
    // Never sent; it is built from the "facebookId" fb1.
    EXPECT_EQ(cached.get("pictureUrl").toString(), "https://graph.facebook.com/fb1/picture/");
    EXPECT_TRUE(std::filesystem::exists(directory.cache() / AccountService::ME_DATA_FILE)) << "iOS: the cache";
    EXPECT_EQ(filesHolding("tok-secret-77"), std::vector<std::string> {std::string(CredentialStore::FILE_NAME)});
    // Read and write for the owner, nothing for anyone else.
    EXPECT_EQ(CredentialStore::file().mode(), 0600u);
    EXPECT_TRUE(std::filesystem::exists(directory.storage() / CredentialStore::FILE_NAME));

    accounts().purgeMeData();
    EXPECT_FALSE(std::filesystem::exists(directory.cache() / AccountService::ME_DATA_FILE));
    EXPECT_FALSE(std::filesystem::exists(directory.storage() / CredentialStore::FILE_NAME));
}

TEST_F(AccountServiceTest, AnOlderBuildsFileGivesItsTokenOnceAndTheNextSaveMovesItOut)
{
    // Written past the service, to give a file that still has the token inside.
    StorageManager::instance().storeObject(AccountService::ME_DATA_FILE,
        Value::object({{"userId", "u-old"}, {"username", "ann_l"}, {"authToken", "tok-old"}}));
    auto me = accounts().loadMeData();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->account()->authToken(), "tok-old");
    // No save is called in between: loading itself already rewrites the file without the token and
    // puts the token into the credential store.
    EXPECT_FALSE(StorageManager::instance().loadObject(AccountService::ME_DATA_FILE).hasOwn("authToken"));
    EXPECT_EQ(CredentialStore::instance().load(CredentialStore::AUTH_TOKEN), "tok-old");

    // A missing credential file afterwards means no token.
    CredentialStore::instance().purge();
    // The record in memory still holds the token, so it must go too; otherwise the second load
    // could find it there.
    Store::instance().purgeStore();
    auto again = accounts().loadMeData();
    ASSERT_NE(again, nullptr);
    // The user is still restored from the cached file, only without a token.
    EXPECT_EQ(again->account()->authToken(), std::nullopt);
}

} // namespace brim
