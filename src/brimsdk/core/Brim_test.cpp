/*
 * Runs the Brim facade through configuration, sign-in from stored data, client init, reset and
 * connection changes, against a storage directory of its own and a local platform server. A
 * typical test prepares files or scripted replies, calls configure(), lets settle() drive the
 * manual loop until the future completes, then checks the facade, the store and the files. With
 * local loading the model database is asked for the user first, and the cached user file decides
 * when it has none. The facade and its services are process-wide, so the fixture drains and resets
 * them in a fixed order between runs.
 */
#include "brimsdk/core/Brim.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/NotificationService.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brim {

namespace {

// A model with a read-write accessor and a plain field, for copying data onto a new model.
class FacadeTestModel : public BrimModel {
    RT_CLASS(FacadeTestModel)
public:
    explicit FacadeTestModel(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }
    const std::string& name() const { return _name; }
    void setName(const std::string& value) { _name = value; }
    double _score {0};

private:
    std::string _name;
};

RT_REFLECT(FacadeTestModel, "brim.testing::FacadeTestModel", BrimModel)
{
    // Covers two ways a property can take a value: _score straight into the field, name through
    // its getter and setter. The test of unmanaged models relies on both.
    RT_FIELD(_score);
    c.accessor("name", &FacadeTestModel::name, &FacadeTestModel::setName);
}

// Gives the text of the rt::Error that f throws, or "(no error)" when f returns, so a call that
// should have thrown shows up as a plain mismatch. Exceptions of other types pass through.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "(no error)";
}

class BrimTest : public ::testing::Test {
protected:
    BrimTest()
    {
        rt::testing::resetAll();
        anes->setDeviceIDProvider(std::make_shared<testing::FakeDeviceIdProvider>());
        anes->setDeviceUtil(std::make_shared<testing::FakeDeviceUtil>());
        // Tracking batches of a configured library go to the local platform server.
        rt::URLRequestDefaults::setCAFile(server().caFile());
        BrimSdkConfig::setServerOverride(server().url("platform"));
    }
    ~BrimTest() override { closeAndReset(); }
    void closeAndReset()
    {
        // Tracking batches come back first; the database connection closes on the loop it was
        // opened on.
        loop->runUntil([] { return BrimServerRequest::currentCalls().empty(); });
        // The statement does nothing itself. It goes in behind those already queued, so its
        // completion means that earlier writes have run and the purge cannot overtake them.
        auto drained = LocalDatabase::executeStatementInQueue("SELECT 1");
        loop->runUntil([&] { return drained->isComplete(); });
        auto purged = LocalDatabase::purgeDatabase();
        loop->runUntil([&] { return purged->isComplete(); });
        rt::testing::resetAll();
        rt::URLRequestDefaults::setCAFile({});
    }

    // Starts the configuration and returns without waiting; pass the future to settle() to see its
    // outcome. loadLocal decides whether the model database is asked for the user before the
    // cached file.
    brimble::FuturePtr<rt::Value> configure(bool loadLocal, std::string environment = "prod")
    {
        return Brim::config("Brimble", "desktop", "1.2.3", environment, anes, {}, false, loadLocal);
    }

    static brimble::testing::DevServer& server() { return brimble::testing::DevServer::shared(); }
    // A new run over empty storage, its requests going to the local platform server.
    void startOver()
    {
        // Has to come before the directory is removed: queued writes finish here, so none of them
        // can bring a file back into the new run. It also clears the CA file, which is why that is
        // set again below.
        closeAndReset();
        rt::URLRequestDefaults::setCAFile(server().caFile());
        BrimSdkConfig::setServerOverride(server().url("platform"));
        std::filesystem::remove_all(directory.storage());
        std::filesystem::create_directories(directory.storage());
    }
    // The next client init is answered with this reply by the local platform server.
    void serveInit(const std::string& body)
    {
        rt::URLRequestDefaults::setCAFile(server().caFile());
        BrimSdkConfig::setServerOverride(server().url("platform"));
        server().script(brimble::testing::ScriptedReply("platform", "/api/client/init").withBody(body));
    }
    void settle(const brimble::FuturePtr<rt::Value>& f)
    {
        // Complete covers failure as well as success, so a test that cares must look at the result
        // itself. A failed assertion here leaves only this helper; the calling test is marked as
        // failed but goes on.
        ASSERT_TRUE(loop->runUntil([&] { return f->isComplete(); }));
    }

    void storeCachedUser(const std::string& userId)
    {
        // The token lies inside the user record here, so this one file is enough to sign somebody
        // in. Call it before configure(), which reads the file.
        StorageManager::instance().storeObject("brimMyUserData.amf",
            rt::Value::object({{"userId", userId}, {"username", "quizzer"}, {"authToken", "t0k3n"}}));
    }

    // Members are still alive while the destructor body runs, so closeAndReset() can drive the
    // loop there. Being declared first, the loop is also destroyed last of the three.
    rt::testing::ManualLoop loop;
    testing::StorageTestDirectory directory;
    std::shared_ptr<BrimANEManager> anes {std::make_shared<BrimANEManager>()};
};

} // namespace

TEST_F(BrimTest, BeforeConfigOnlyTheSingletonsAndTheConnectionFlagWork)
{
    // Calls that need a configuration throw this text, while the three plain getters after them
    // answer with nullopt instead.
    const std::string callConfig = "call .config before using any services.";
    EXPECT_EQ(errorOf([] { Brim::appId(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::clientType(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::me(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::app(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::initialize(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::loginService(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::notifications(); }), callConfig);
    EXPECT_EQ(errorOf([] { Brim::reset(); }), callConfig);
    EXPECT_EQ(Brim::authToken(), std::nullopt);
    EXPECT_EQ(Brim::clientVersion(), std::nullopt);
    EXPECT_EQ(Brim::environment(), std::nullopt);

    // Before config() the future is already failed, with a null value. A handler attached this
    // early is therefore called at once and does not wait for a configuration that may never come.
    auto configured = Brim::configured();
    ASSERT_TRUE(configured->isComplete());
    bool failedWithNull = false;
    configured->onError([&](const brimble::Failure& e) { failedWithNull = e.value().isNull(); });
    EXPECT_TRUE(failedWithNull);

    // The application root records its application for tracking before configuring.
    Brim::tracking().preInitConfig("Brimble", "prod", "1.2.3");
    EXPECT_EQ(BrimServerRequest::preInitVersion, "1.2.3");
    EXPECT_EQ(BrimSDKRequest::preInitEnvironment, "prod");
    EXPECT_EQ(&Brim::tracking(), &TrackingService::instance());
    EXPECT_EQ(&Brim::client(), &ClientService::instance());
    EXPECT_TRUE(Brim::isConnected());
}

TEST_F(BrimTest, SecondConfigThrowsAndKeepsTheFirst)
{
    auto first = configure(false);
    // The first future is not awaited: the facade counts as configured as soon as config() has
    // returned. The refused call changes neither the settings nor the future.
    EXPECT_EQ(errorOf([&] { Brim::config("Other", "web", "9", "dev", anes); }),
        "Brim should be accessed only in a static way.");
    EXPECT_EQ(Brim::appId(), "Brimble");
    EXPECT_EQ(Brim::environment(), "prod");
    EXPECT_EQ(Brim::configured(), first);
}

TEST_F(BrimTest, WithoutLocalLoadingOrCachedUserNobodyIsSignedInUntilClientInit)
{
    auto configured = configure(false);
    settle(configured);
    // Starts as undefined, so that the null given by the future can be told from a handler that
    // never ran.
    rt::Value user = rt::Value::undefined();
    configured->onSuccess([&](const rt::Value& v) { user = v; });
    EXPECT_TRUE(user.isNull());
    EXPECT_EQ(Brim::me(), nullptr);
    EXPECT_EQ(Brim::authToken(), std::nullopt);
    EXPECT_EQ(Brim::app(), nullptr);
    // Two separate stages: configured() completes even with nobody signed in, while initialize()
    // waits here for a successful client init.
    EXPECT_FALSE(Brim::initialize()->isComplete());

    // Configuration wires the services it builds to the registry and the tracking service.
    EXPECT_EQ(&Brim::anes(), anes.get());
    EXPECT_EQ(&BrimSdkContext::anes(), anes.get());
    EXPECT_EQ(Brim::clientType(), "desktop");
    EXPECT_EQ(Brim::clientVersion(), "1.2.3");
    EXPECT_FALSE(Brim::chatSync());
    EXPECT_NE(TrackingService::instance().events(), nullptr);
    EXPECT_FALSE(BrimServerRequest::preInitVersion);

    // The server is shared between tests, so the log is read from this mark on; otherwise init
    // requests of earlier tests would count towards the single one expected below.
    auto mark = server().logMark();
    serveInit(R"({})");
    auto init = Brim::clientInit(rt::Value::array({"me"}), std::string("push"));
    // Still incomplete although the request has been made, because the reply can only be handled
    // once settle() runs the loop.
    EXPECT_FALSE(Brim::initialize()->isComplete());
    settle(init);
    EXPECT_TRUE(Brim::initialize()->isComplete());
    auto sent = server().log(mark, "platform", "/api/client/init");
    ASSERT_EQ(sent.size(), 1u);
    // The server's log holds tokens in masked form, so the expected value is put through the same
    // masking.
    EXPECT_EQ(sent[0].field("deviceToken"), brimble::testing::DevServer::masked("push"));
}

TEST_F(BrimTest, FailedClientInitLeavesInitializeIncomplete)
{
    settle(configure(false));
    serveInit(R"({"error":"NOT_CONNECTED_ERROR"})");
    // The init future completes in spite of the error reply, which lets settle() return, but
    // initialize() stays open.
    settle(Brim::clientInit(rt::Value::newArray()));
    EXPECT_FALSE(Brim::initialize()->isComplete());
}

TEST_F(BrimTest, CachedUserFileDecidesWithoutLocalLoading)
{
    storeCachedUser("u-17");
    auto configured = configure(false);
    settle(configured);
    std::shared_ptr<BrimMe> user;
    configured->onSuccess([&](const rt::Value& v) { user = v.as<BrimMe>(); });
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->id(), "u-17");
    EXPECT_EQ(Brim::me(), user);
    EXPECT_EQ(Brim::authToken(), "t0k3n");
    // Requests read the token through their own context, so it must arrive there as well as in the
    // facade.
    EXPECT_EQ(BrimServerContext::authToken(), "t0k3n");
    // The cached file is enough to sign the user in but does not complete initialize(), unlike a
    // user found in the model database.
    EXPECT_FALSE(Brim::initialize()->isComplete());
}

// Ways a stored file was found damaged; each leaves `file` as it was found.
struct Damage {
    const char* name;
    // whole is the intact content, for kinds of damage that keep a part of it. The file itself
    // need not exist yet.
    std::function<void(const std::filesystem::path& file, const std::vector<unsigned char>& whole)> apply;
};
std::vector<Damage> damages()
{
    // Turns a function from intact to damaged bytes into a step that writes its result in place of
    // the file.
    auto bytes = [](std::function<std::vector<unsigned char>(const std::vector<unsigned char>&)> make) {
        return [make](const std::filesystem::path& file, const std::vector<unsigned char>& whole) {
            testing::StorageTestDirectory::write(file, make(whole));
        };
    };
    // The last two kinds are not regular files. A folder with something in it cannot be read or
    // overwritten as a file, and opening a FIFO for reading normally blocks until a writer comes,
    // so a loader that simply opened it would hang. mkfifo also fails when the path exists, so the
    // storage must be empty before a damage is applied.
    return {
        {"empty", bytes([](const auto&) { return std::vector<unsigned char> {}; })},
        {"half", bytes([](const auto& whole) {
             return std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
         })},
        {"random", bytes([](const auto&) {
             return std::vector<unsigned char> {0x0a, 0xff, 0x13, 0x77, 0x00, 0xc4};
         })},
        {"4 MB of junk", bytes([](const auto&) {
             std::vector<unsigned char> junk(4 * 1024 * 1024);
             // The junk is computed from the index and not drawn at random, so each run meets the
             // same bytes.
             for (std::size_t i = 0; i < junk.size(); ++i)
                 junk[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
             return junk;
         })},
        {"a folder",
            [](const std::filesystem::path& file, const auto&) { std::filesystem::create_directories(file / "x"); }},
        {"a FIFO", [](const std::filesystem::path& file, const auto&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
}

// Gives the bytes writeObject produces for the value, as the intact content from which the "half"
// damage takes its first part.
std::vector<unsigned char> amfOf(const rt::Value& value)
{
    rt::ByteArray bytes;
    bytes.writeObject(value);
    return {bytes.bytes().begin(), bytes.bytes().end()};
}

TEST_F(BrimTest, DamagedCachedUserFileWithoutATokenCountsAsNobodyAndIsKeptAside)
{
    // No token is stored beside these three bytes, so there is nothing to ask the server with and
    // the start ends with nobody signed in, yet without an error.
    testing::StorageTestDirectory::write(directory.storage() / "brimMyUserData.amf", {0x0a, 0xff, 0x13});
    auto configured = configure(false);
    settle(configured);
    bool succeeded = false;
    configured->onSuccess([&](const rt::Value& v) { succeeded = v.isNull(); });
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(Brim::me(), nullptr);
    // The first file set aside gets the suffix 1, and its bytes are kept exactly as they were
    // found.
    EXPECT_EQ(testing::StorageTestDirectory::read(directory.storage() / "brimMyUserData.amf.unreadable-1"),
        (std::vector<unsigned char> {0x0a, 0xff, 0x13}));
}

// A damaged cached user file once sent a signed-in player to sign-up at every start, the token in
// the credential store intact: the file is set aside and the record rebuilt from the server.
TEST_F(BrimTest, DamagedCachedUserFileIsSetAsideAndTheRecordRebuiltWithTheStoredToken)
{
    // The user is created on the server once, before the loop. startOver() empties only the local
    // storage, so the same id and token serve each kind of damage.
    rt::Value seeded = rt::JSON::parse(server().control("POST", "/users", R"({"username":"mended"})"));
    const std::string id = seeded.get("userId").toString();
    const std::string token = seeded.get("authToken").toString();
    const auto whole = amfOf(rt::Value::object({{"userId", id}, {"username", "mended"}}));
    const auto file = directory.storage() / "brimMyUserData.amf";
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        startOver();
        // The token goes in before configure(), because it is the one thing left from which the
        // lost record can be fetched again.
        ASSERT_TRUE(CredentialStore::instance().store(CredentialStore::AUTH_TOKEN, token));
        damage.apply(file, whole);
        // Starts after the damage is done and ends with the loop body, so a line found below
        // belongs to this round's configuration and not to an earlier one.
        BrimLogCapture log;

        auto configured = configure(false);
        settle(configured);
        ASSERT_NE(Brim::me(), nullptr);
        EXPECT_EQ(Brim::me()->id(), id);
        ASSERT_NE(Brim::me()->profile(), nullptr);
        EXPECT_EQ(Brim::me()->profile()->userName(), "mended");
        EXPECT_TRUE(Brim::authToken().has_value());
        // The rebuilt record is in the file's place, and what stood there is kept beside it.
        EXPECT_EQ(StorageManager::instance().loadObject("brimMyUserData.amf").get("userId").toString(), id);
        EXPECT_TRUE(std::filesystem::exists(directory.storage() / "brimMyUserData.amf.unreadable-1"));
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("brimMyUserData.amf is unreadable: set aside as brimMyUserData.amf.unreadable-1")
                != std::string::npos;
        }));
    }
}

// A damaged credential file once signed the player out at every start while the keychain held
// the same session: it is set aside and the token taken back from the keychain.
TEST_F(BrimTest, DamagedCredentialFileIsSetAsideAndTheTokenTakenBackFromTheKeychain)
{
    // The fake keychain hangs on anes, which belongs to the fixture and is not rebuilt by
    // closeAndReset(), so setting it once serves all rounds.
    auto keychain = std::make_shared<testing::FakeSingleSignOn>();
    anes->setSingleSignOn(keychain);
    const auto file = directory.storage() / std::string(CredentialStore::FILE_NAME);
    const auto whole = amfOf(rt::Value::object({{"authToken", "tok-kept"}}));
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        closeAndReset();
        std::filesystem::remove_all(directory.storage());
        std::filesystem::create_directories(directory.storage());
        // This record is intact but holds no token. It names the user, and the session has to come
        // from somewhere else.
        StorageManager::instance().storeObject(
            "brimMyUserData.amf", rt::Value::object({{"userId", "u-5"}, {"username", "kept"}}));
        // This session matches the stored record in its user and the configuration in its
        // application. The second half of the test breaks one of the two at a time and expects no
        // token.
        keychain->credentials
            = R"({"userId":"u-5","authToken":"tok-kept","authAppId":"Brimble","lastConnectionTime":1})";
        damage.apply(file, whole);
        BrimLogCapture log;

        auto configured = configure(false);
        settle(configured);
        ASSERT_NE(Brim::me(), nullptr);
        EXPECT_EQ(Brim::me()->id(), "u-5");
        EXPECT_EQ(Brim::authToken(), "tok-kept");
        // Taking the token back also writes it to the credential store, so it is held locally
        // again after this start.
        EXPECT_EQ(CredentialStore::instance().load(CredentialStore::AUTH_TOKEN), "tok-kept");
        EXPECT_TRUE(
            std::filesystem::exists(directory.storage() / (std::string(CredentialStore::FILE_NAME) + ".unreadable-1")));
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("brimCredentials.amf") != std::string::npos
                && line.find("set aside as") != std::string::npos;
        }));
    }

    // The keychain's session of another user, or of another application, gives nothing back.
    for (const char* other : {R"({"userId":"u-6","authToken":"tok-6","authAppId":"Brimble"})",
             R"({"userId":"u-5","authToken":"tok-f","authAppId":"Flickory"})"}) {
        SCOPED_TRACE(other);
        closeAndReset();
        std::filesystem::remove_all(directory.storage());
        std::filesystem::create_directories(directory.storage());
        StorageManager::instance().storeObject("brimMyUserData.amf", rt::Value::object({{"userId", "u-5"}}));
        testing::StorageTestDirectory::write(file, {0x0a, 0xff});
        keychain->credentials = other;
        auto configured = configure(false);
        settle(configured);
        // The record is readable, so the user is still known; only the token is missing.
        ASSERT_NE(Brim::me(), nullptr);
        EXPECT_EQ(Brim::authToken(), std::nullopt);
        EXPECT_EQ(keychain->credentials, other) << "a user without a token erases no other app's sign-on";
    }
}

// Stored files of two players: one's cached record beside the other's token. The platform was
// asked for the one while the token acted as the other, and the shared keychain was written with
// the one's id and the other's token. The token's user is signed in; the record is set aside.
TEST_F(BrimTest, ARecordOfAnotherUserThanTheTokensIsSetAsideForTheTokensUser)
{
    auto keychain = std::make_shared<testing::FakeSingleSignOn>();
    anes->setSingleSignOn(keychain);
    auto seed = [](const std::string& name) {
        return rt::JSON::parse(
            server().control("POST", "/users", R"({"username":")" + name + R"(","emails":[")" + name + R"(@x.org"]})"));
    };
    // The process id in the names keeps these users apart from those of another test process
    // talking to the same server.
    const std::string annName = "ann_" + std::to_string(::getpid());
    const std::string bobName = "bob_" + std::to_string(::getpid());
    const rt::Value ann = seed(annName);
    const rt::Value bob = seed(bobName);
    const std::string annId = ann.get("userId").toString();
    const std::string bobId = bob.get("userId").toString();
    const std::string bobToken = bob.get("authToken").toString();
    // A session of another application, placed in the keychain beforehand so that any write to it
    // becomes visible.
    const std::string flickory = R"({"userId":"u-9","authToken":"tok-9","authAppId":"Flickory"})";
    const auto aside = directory.storage() / "brimMyUserData.amf.unreadable-1";
    auto cachedUser
        = [] { return StorageManager::instance().loadObject("brimMyUserData.amf").get("userId").toString(); };
    // Gives "userId authToken" of the held session, or an empty text when there is none. Comparing
    // both in one text catches the id of one player stored beside the token of the other.
    auto keychainUser = [&] {
        rt::Value held = keychain->credentials ? rt::JSON::parse(*keychain->credentials) : rt::Value::null();
        return held.isObject() ? held.get("userId").toString() + " " + held.get("authToken").toString() : std::string();
    };
    struct Case {
        const char* name;
        bool tokenNamesItsUser; // the credential file says whose the token is (older builds' did not)
    };
    // In the first case storeSignedIn() records whose token it is, so configure() can see that the
    // cached record belongs to someone else. In the second only the bare token is stored, and the
    // mismatch comes to light with the answer to the client init.
    for (const Case& c : {Case {"known at once", true}, Case {"known from the client init", false}}) {
        SCOPED_TRACE(c.name);
        startOver();
        StorageManager::instance().storeObject(
            "brimMyUserData.amf", rt::Value::object({{"userId", annId}, {"username", annName}}));
        if (c.tokenNamesItsUser)
            ASSERT_TRUE(CredentialStore::instance().storeSignedIn(bobId, bobToken));
        else
            ASSERT_TRUE(CredentialStore::instance().store(CredentialStore::AUTH_TOKEN, bobToken));
        keychain->credentials = flickory;

        settle(configure(false));
        if (!c.tokenNamesItsUser) {
            ASSERT_NE(Brim::me(), nullptr);
            EXPECT_EQ(Brim::me()->id(), annId) << "the files alone cannot tell";
            EXPECT_EQ(keychain->credentials, flickory) << "nothing is written to the keychain from the files";
            // No reply is scripted here on purpose: the server's own answer for Bob's token is
            // what tells whose token it is.
            auto init = Brim::clientInit(rt::Value::array({"users"}));
            settle(init);
        }
        ASSERT_NE(Brim::me(), nullptr);
        EXPECT_EQ(Brim::me()->id(), bobId);
        ASSERT_NE(Brim::me()->profile(), nullptr);
        EXPECT_EQ(Brim::me()->profile()->userName(), bobName);
        // Ann must be gone from the store too, not just from the file, or a lookup by her id would
        // still find a signed-in player's model.
        EXPECT_EQ(Store::instance().getModel<BrimMe>(annId), nullptr);
        EXPECT_EQ(cachedUser(), bobId);
        EXPECT_EQ(CredentialStore::signedInTokenUser(), bobId);
        EXPECT_EQ(keychainUser(), bobId + " " + Brim::authToken().value_or("none"));
        EXPECT_TRUE(std::filesystem::exists(aside));
        // Despite its suffix this file is perfectly readable. It was set aside for belonging to
        // another user, and Ann's record is kept in it, not deleted.
        EXPECT_EQ(
            StorageManager::instance().loadObject("brimMyUserData.amf.unreadable-1").get("userId").toString(), annId);
    }
}

TEST_F(BrimTest, DatabaseWithTheUserCompletesBothFutures)
{
    // A previous run wrote the signed-in user to the model database.
    {
        auto me = std::make_shared<BrimMe>("u-db");
        LocalDatabase::instance().insertModel(rt::Value(me));
        auto rows = LocalDatabase::executeStatementInQueue("SELECT 1");
        // The insert is queued ahead of this statement, so waiting for it makes sure the row is
        // written before the database object is dropped.
        settle(rows);
        // Dropping the objects but not the stored data imitates a new process. The store has to go
        // as well, since a user still held there could be found without the database being read.
        LocalDatabase::resetForTesting();
        Store::resetForTesting();
    }
    auto configured = configure(true);
    settle(configured);
    std::shared_ptr<BrimMe> user;
    configured->onSuccess([&](const rt::Value& v) { user = v.as<BrimMe>(); });
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->id(), "u-db");
    EXPECT_EQ(Brim::me(), user);
    // No client init was made: a user loaded from the model database is enough to complete
    // initialize().
    EXPECT_TRUE(Brim::initialize()->isComplete());
}

TEST_F(BrimTest, DatabaseWithoutTheUserIsPurgedAndTheCachedFileDecides)
{
    // A previous run left models in the database, but not the signed-in user.
    std::string staleTable;
    {
        auto stale = std::make_shared<testing::TestUser>("stale");
        // The name is remembered here because the absence of this table at the end is what shows
        // the purge.
        staleTable = LocalDatabase::tableNameForObj(*stale);
        LocalDatabase::instance().insertModel(rt::Value(stale));
        settle(LocalDatabase::executeStatementInQueue("SELECT 1"));
        LocalDatabase::resetForTesting();
        Store::resetForTesting();
    }
    storeCachedUser("u-file");
    auto configured = configure(true);
    settle(configured);
    std::shared_ptr<BrimMe> user;
    configured->onSuccess([&](const rt::Value& v) { user = v.as<BrimMe>(); });
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->id(), "u-file");
    EXPECT_FALSE(Brim::initialize()->isComplete());

    // The purge took the stale rows; the cached user's own records are written anew.
    auto tables = LocalDatabase::tableNames();
    settle(tables);
    std::vector<std::string> names;
    tables->onSuccess([&](const rt::Value& list) {
        for (const auto& name : list.asArray()->items)
            names.push_back(name.toString());
    });
    EXPECT_EQ(std::count(names.begin(), names.end(), staleTable), 0);
}

TEST_F(BrimTest, DatabaseWithoutTheUserAndNoCachedFileGivesNull)
{
    auto configured = configure(true);
    settle(configured);
    // Starts as false, so the test passes only if the success handler runs and is given null.
    bool nobody = false;
    configured->onSuccess([&](const rt::Value& v) { nobody = v.isNull(); });
    EXPECT_TRUE(nobody);
    EXPECT_FALSE(Brim::initialize()->isComplete());
}

TEST_F(BrimTest, ResetForgetsTheUserAndStartsInitializeOver)
{
    storeCachedUser("u-17");
    auto configured = configure(false);
    settle(configured);
    serveInit(R"({})");
    settle(Brim::clientInit(rt::Value::newArray()));
    // Kept for comparison: after the reset initialize() must give a new future, because a
    // completed one could not announce the next init.
    auto firstInitialize = Brim::initialize();
    ASSERT_TRUE(firstInitialize->isComplete());
    // The cached user's records are being written to the model database; let that finish.
    settle(LocalDatabase::executeStatementInQueue("SELECT 1"));

    Brim::reset();
    EXPECT_EQ(Brim::me(), nullptr);
    EXPECT_FALSE(StorageManager::instance().exists("brimMyUserData.amf"));
    EXPECT_FALSE(Brim::initialize()->isComplete());
    EXPECT_NE(Brim::initialize(), firstInitialize);
    // A reset drops the user, the cached file and the init state but leaves the configuration, so
    // the same future and application id remain.
    EXPECT_EQ(Brim::configured(), configured);
    EXPECT_EQ(Brim::appId(), "Brimble");

    // Completes the future made by the reset, which shows that a second sign-in works without
    // configuring again.
    serveInit(R"({})");
    settle(Brim::clientInit(rt::Value::newArray()));
    EXPECT_TRUE(Brim::initialize()->isComplete());
}

TEST_F(BrimTest, SetMeIDPointsAtTheStoredUser)
{
    settle(configure(false));
    // updateModel() gives the instance the store keeps, and me() has to return that very object,
    // not an equal copy.
    auto me = Store::instance().updateModel(std::make_shared<BrimMe>("u-9"));
    Brim::setMeID("u-9");
    EXPECT_EQ(Brim::me(), me);
    // An id with no model in the store gives null; the previous user does not stay in place.
    Brim::setMeID("u-unknown");
    EXPECT_EQ(Brim::me(), nullptr);
}

TEST_F(BrimTest, AppIsThisGamesRecordInTheStore)
{
    settle(configure(false));
    // The record of another application must not be taken. app() looks for the one whose id is the
    // application id given to config(), here "Brimble".
    auto other = Store::instance().updateModel(std::make_shared<BrimApp>("Other"));
    EXPECT_EQ(Brim::app(), nullptr);
    auto mine = Store::instance().updateModel(std::make_shared<BrimApp>("Brimble"));
    EXPECT_EQ(Brim::app(), mine);
}

TEST_F(BrimTest, ConnectionChangesAreAnnouncedOnce)
{
    std::vector<bool> announced;
    Brim::onConnectionStatusChange()->add([&](bool v) { announced.push_back(v); });
    // The flag starts as connected, so this sets nothing new. Of the next three calls the first
    // false and the last true are changes and the repeated false is not, which leaves two
    // announcements.
    Brim::setIsConnected(true);
    EXPECT_TRUE(announced.empty());
    Brim::setIsConnected(false);
    Brim::setIsConnected(false);
    Brim::setIsConnected(true);
    EXPECT_EQ(announced, (std::vector<bool> {false, true}));
    EXPECT_TRUE(Brim::isConnected());

    // The request classes clear the flag through their context; the facade announces it.
    BrimServerContext::setIsConnected(false);
    EXPECT_FALSE(Brim::isConnected());
    EXPECT_EQ(announced, (std::vector<bool> {false, true, false}));
}

TEST_F(BrimTest, RequestsSeeTheConfiguredFacade)
{
    // Requests can be made before the facade is configured, so their context has answers of its
    // own by then: a completed future and an empty version, where Brim::clientVersion() gives
    // nullopt.
    EXPECT_TRUE(BrimServerContext::configured()->isComplete());
    EXPECT_EQ(BrimServerContext::clientVersion(), "");
    bool handled = false;
    // Calls config() directly because the fixture's configure() passes an empty error handler, and
    // this test needs to see the handler arrive at the context.
    Brim::config(
        "Brimble", "desktop", "1.2.3", "prod", anes, [&](const brimble::Failure&) { handled = true; }, false, false);
    EXPECT_EQ(BrimServerContext::configured(), Brim::configured());
    EXPECT_EQ(BrimServerContext::clientVersion(), "1.2.3");
    EXPECT_EQ(BrimServerContext::authToken(), "");
    // The context gives the application as a value that stays null until the record for "Brimble"
    // is in the store, so code using it must expect null after configuration too.
    EXPECT_TRUE(BrimServerContext::app().isNull());
    auto mine = Store::instance().updateModel(std::make_shared<BrimApp>("Brimble"));
    EXPECT_TRUE(BrimServerContext::isSameApp(BrimServerContext::app(), rt::Value(mine)));
    auto handler = BrimServerContext::genericErrorHandler();
    ASSERT_TRUE(handler);
    handler(brimble::Failure("SERVER_ERROR"));
    EXPECT_TRUE(handled);
}

TEST_F(BrimTest, EnvironmentSelectsThePlatformServer)
{
    struct Case {
        std::string environment;
        std::string url;
    };
    const std::vector<Case> cases {
        {"dev", "https://platform-dev.brimble.example"},
        {"test", "https://platform-test.brimble.example"},
        {"stage", "https://stage.platform.brimble.example"},
        {"prod", "https://platform-prod.brimble.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // A second config() throws, so each environment needs a facade that has been reset. The
        // reset also takes back the override that the previous round set.
        closeAndReset();
        // The future is not awaited, since the server address is already chosen when config()
        // returns.
        configure(false, c.environment);
        EXPECT_EQ(Brim::environment(), c.environment);
        EXPECT_EQ(BrimSdkConfig::SERVER_URL(), c.url);
        // The hosts are settings: the local servers answer for every environment.
        BrimSdkConfig::setServerOverride("https://127.0.0.1:8443");
        EXPECT_EQ(BrimSdkConfig::SERVER_URL(), "https://127.0.0.1:8443");
    }
}

TEST_F(BrimTest, RefreshAndDeviceLoginGoToTheirServices)
{
    settle(configure(false));
    Brim::setRefresh(true);
    EXPECT_TRUE(ClientService::instance().refreshEnabled());
    EXPECT_EQ(ClientService::instance().refreshDelay(), 15000u);
    Brim::setRefresh(false);
    EXPECT_FALSE(ClientService::instance().refreshEnabled());

    Brim::deviceLogin("apns-token");
    EXPECT_EQ(Brim::notifications().lastPushToken(), "apns-token");

    // Nobody is signed in at this point, and the future comes back already failed with a null
    // value, so no loop run is needed.
    auto init = Brim::init(rt::Value::newArray());
    ASSERT_TRUE(init->isComplete());
    bool failed = false;
    init->onError([&](const brimble::Failure& e) { failed = e.value().isNull(); });
    EXPECT_TRUE(failed);
}

TEST_F(BrimTest, UnmanagedModelsTakeWhatTheirClassAccepts)
{
    std::vector<std::string> lines;
    // Collects the warnings in lines and keeps the previous sink, so that it can be put back once
    // the models are made.
    auto previous = BrimLogger::setSink([&](const std::string& line) { lines.push_back(line); });
    // name goes through its setter and _score into its field. id cannot be assigned as a property
    // and colour does not exist, so each of them costs a warning in the order of the data, and the
    // remaining properties are still copied.
    auto model = Brim::createUnmanagedModel(FacadeTestModel::staticClassInfo(),
        rt::Value::object({{"id", ""}, {"name", "Ada"}, {"colour", "red"}, {"_score", 7}}));

    auto typed = std::dynamic_pointer_cast<FacadeTestModel>(model);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->id(), "");
    EXPECT_EQ(typed->name(), "Ada");
    EXPECT_EQ(typed->_score, 7);
    EXPECT_EQ(lines,
        (std::vector<std::string> {"[Warn][BrimSdk] - property id is not accessible or does not exist",
            "[Warn][BrimSdk] - property colour is not accessible or does not exist"}));
    // Unmanaged means that the model is not entered in the store, so a lookup by its class and id
    // finds nothing.
    EXPECT_EQ(Store::instance().getModel(FacadeTestModel::staticClassInfo(), ""), nullptr);

    // Although id cannot be copied as a property, it is still taken from the data when the model
    // is made, so "m-1" becomes its id.
    auto withId = Brim::createUnmanagedModel(FacadeTestModel::staticClassInfo(), rt::Value::object({{"id", "m-1"}}));
    BrimLogger::setSink(previous);
    EXPECT_EQ(withId->id(), "m-1");
}

} // namespace brim
