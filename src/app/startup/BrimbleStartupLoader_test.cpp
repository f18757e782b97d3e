/*
 * Drives the startup loader against the shared local game and platform servers and checks which
 * requests leave, with which fields, and how their answers are handed out. The fixture points the
 * loader's URLs at those servers. A typical test picks a device profile, writes the cached user
 * record, sets how the device ids answer and scripts the replies, and only then calls init(). The
 * device profile has to come before the record, because it decides the directory the record is
 * written to. After that the test runs the manual loop and reads the servers' request log from the
 * fixture's mark onwards, or asks the loader for its answers through callbacks.
 */
#include "app/startup/BrimbleStartupLoader.h"

#include "brimsdk/datastore/CredentialStore.h"

#include "app/startup/StartupLoaderUrls.h"
#include "core/log/Logger.h"
#include "platform/native/AirDeviceId.h"
#include "platform/native/Facebook.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using brimble::AirDeviceId;
using brimble::BrimbleStartupLoader;
using brimble::testing::DevServer;
using brimble::testing::LoggedRequest;
using brimble::testing::ScriptedReply;
using rt::Value;
using Id = AirDeviceId::Identifier;
using Timing = AirDeviceId::Timing;

// The request checks compare with DevServer::masked(TOKEN), while the console check searches the
// log lines for this literal text.
constexpr const char* TOKEN = "tok-4f1c9a77e2b0";

// The order of the fields is not significant.
std::map<std::string, std::string> fieldsOf(const LoggedRequest& entry)
{
    // The map takes the order out of the comparison, but it also keeps one entry per name, so a
    // field sent twice would look the same as a field sent once.
    return {entry.form.begin(), entry.form.end()};
}

// Used where the exact set of fields matters but some values are checked separately. Comparing the
// whole set catches an extra field as well as one left out, which single field checks would not.
std::set<std::string> names(const LoggedRequest& entry)
{
    std::set<std::string> out;
    for (const auto& [name, value] : entry.form)
        out.insert(name);
    return out;
}

// Gives each test a reset runtime, a loop moved by hand, a storage directory and a start position
// in the log of a server that all tests share. Tests end with scripts cleared and the CA file
// unset, so that neither reaches the next test.
class StartupLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the settings below so that it cannot undo them.
        rt::testing::resetAll();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        brimble::StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
        brimble::StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
        // The order is application id, file name, version and entitlements. The version 2.4.0
        // comes back as "version" at the game server and as "clientVersion" at the platform
        // server.
        rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "2.4.0", std::string()});
        // The sink captures this fixture, so it must not be called once the fixture is gone.
        brimble::Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
        // The server outlives the single test and so does its log. Reading from this mark keeps
        // requests of earlier tests out of the counts.
        mark = server.logMark();
    }
    void TearDown() override
    {
        server.clearScripts();
        rt::testing::resetAll();
        rt::URLRequestDefaults::setCAFile({});
    }

    // The cached user record, where the platform library keeps it on this device.
    void writeRecord(const Value& record)
    {
        rt::ByteArray bytes;
        bytes.writeObject(record);
        // The directory depends on the profile in force at this moment: a manufacturer containing
        // "iOS" selects the cache directory, anything else the storage directory. A test that
        // calls useProfile() must do so before writing, or the record lands where the loader does
        // not look.
        auto dir
            = rt::Capabilities::manufacturer().find("iOS") != std::string::npos ? storage.cache() : storage.storage();
        storage.write(dir / std::string(BrimbleStartupLoader::USER_DATA_FILE),
            std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    }
    void answerAll()
    {
        // All three bodies are JSON objects, which count as truthy answers even when nearly empty,
        // such as {"users":{}}. That is what lets settle() see three successes.
        server.script(ScriptedReply("game", "/version/").withBody(R"({"serverUrl":"https://game.example/"})"));
        server.script(ScriptedReply("game", "/user/get-create-grando/").withBody(R"({"user":{"id":"77"},"pvp":[]})"));
        server.script(ScriptedReply("platform", "/api/client/init").withBody(R"({"users":{}})"));
    }
    // Runs the loop until the three requests have their answers.
    bool settle()
    {
        BrimbleStartupLoader& l = BrimbleStartupLoader::instance();
        // The success getters turn false again once an answer has been handed to a callback. This
        // wait therefore suits tests that register their callbacks afterwards; with a callback
        // already waiting for one of the answers, the three may never be true together.
        return loop->runUntil([&] { return l.versionSuccess() && l.brimbleInitSuccess() && l.grandwellInitSuccess(); });
    }
    std::vector<LoggedRequest> sent(const std::string& service, const std::string& path) const
    {
        return server.log(mark, service, path);
    }

    DevServer& server = DevServer::shared();
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    std::vector<std::string> lines;
    int64_t mark {0};
};

// Sets the process-wide time zone for one scope and restores it in the destructor, which also runs
// when an ASSERT leaves the test early. In the POSIX form of TZ the sign counts westwards, so
// "XYZ-2" means two hours ahead of UTC.
class ZoneTwoHoursAhead {
public:
    ZoneTwoHoursAhead()
    {
        // Copied into a string because the pointer from getenv() may no longer be valid after the
        // setenv() below. An absent TZ leaves the optional empty, so the destructor can tell "was
        // unset" from "was set to an empty text" and remove the variable again.
        if (const char* tz = std::getenv("TZ"))
            _saved = tz;
        ::setenv("TZ", "XYZ-2", 1);
        ::tzset();
    }
    ~ZoneTwoHoursAhead()
    {
        if (_saved)
            ::setenv("TZ", _saved->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> _saved;
};

// Covers the full path with a complete record: every field name is pinned for all three requests,
// and most of the values. The record's userId appears in none of the expected sets, so adding it
// to a request would fail here.
TEST_F(StartupLoaderTest, ACachedTokenSendsTheThreeRequestsWithExactlyTheirFields)
{
    // Must stand before init() and live until the requests have been sent, since the platform
    // request reports the offset of the local zone.
    ZoneTwoHoursAhead zone;
    writeRecord(Value::object({{"userId", "u-981"}, {"authToken", TOKEN}, {"facebookId", "100004"},
        {"username", "quizzer"}, {"locale", "fr_FR"}, {"birthdate", "1990-04-02"}, {"gender", "female"},
        {"emails", Value::array({"ann@example.com", "second@example.com"})}}));
    AirDeviceId& ids = AirDeviceId::getInstance();
    // With all three ids answering at once the platform request need not wait for its timeout, and
    // deviceIds holds an entry for each of them.
    for (Id which : {Id::ID, Id::IDFV, Id::IDFA})
        ids.setTimingForTesting(which, Timing::AtOnce);
    ids.setValueForTesting(Id::IDFV, "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    answerAll();

    BrimbleStartupLoader::instance().init();
    ASSERT_TRUE(settle());

    auto version = sent("game", "/version/");
    ASSERT_EQ(version.size(), 1u);
    // The whole map is compared, so the version request must carry no token and nothing from the
    // user record.
    std::map<std::string, std::string> expected
        = {{"isPremium", "false"}, {"https", "true"}, {"v", "1401624000000"}, {"version", "2.4.0"}};
    EXPECT_EQ(fieldsOf(version[0]), expected);

    auto record = sent("game", "/user/get-create-grando/");
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(names(record[0]),
        (std::set<std::string> {"authToken", "deviceType", "isPremium", "isDev", "v", "version", "fuid", "username",
            "locale", "birthdate", "gender", "email", "validatedEmail"}));
    // The local servers log credentials as fingerprints only.
    EXPECT_EQ(record[0].field("authToken"), DevServer::masked(TOKEN));
    // Off a device the model is empty: the manufacturer and the one blank before it.
    EXPECT_EQ(record[0].field("deviceType"), "Adobe Linux ");
    EXPECT_EQ(record[0].field("isDev"), "false");
    EXPECT_EQ(record[0].field("fuid"), "100004");
    // The record lists two addresses. The first one fills both email and validatedEmail, and the
    // second is not sent.
    EXPECT_EQ(record[0].field("email"), "ann@example.com");
    EXPECT_EQ(record[0].field("validatedEmail"), "ann@example.com");
    EXPECT_EQ(record[0].field("birthdate"), "1990-04-02");

    auto init = sent("platform", "/api/client/init");
    ASSERT_EQ(init.size(), 1u);
    // No social-network access token: no fbToken field at all.
    EXPECT_EQ(names(init[0]),
        (std::set<std::string> {"fields", "deviceOSVersion", "authToken", "apiVersion", "deviceType", "appBuildKind",
            "clientVersion", "timezoneOffset", "deviceIds"}));
    EXPECT_EQ(init[0].field("authToken"), DevServer::masked(TOKEN));
    // Array and object parameters travel as their JSON text inside a single form field, which is
    // why this is compared as one string and deviceIds below is parsed again.
    EXPECT_EQ(init[0].field("fields"), R"(["appsActivity","pendingReminders","users","contacts","app"])");
    EXPECT_EQ(init[0].field("deviceOSVersion"), "") << "off a device: no system version";
    EXPECT_EQ(init[0].field("apiVersion"), "1.3.0");
    EXPECT_EQ(init[0].field("appBuildKind"), "free_prod");
    EXPECT_EQ(init[0].field("clientVersion"), "2.4.0");
    // The offset is UTC minus local time in minutes, as in JavaScript: two hours ahead gives 0 -
    // 120 = -120.
    EXPECT_EQ(init[0].field("timezoneOffset"), "-120");
    Value deviceIds = rt::JSON::parse(*init[0].field("deviceIds"));
    EXPECT_EQ(deviceIds.get("id").toString(), "simulator");
    EXPECT_EQ(deviceIds.get("idfv").toString(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    // An id that answered with null keeps its key with a null value. An id that has not answered
    // in time is left out altogether, as the timeout test below shows.
    EXPECT_TRUE(deviceIds.hasOwn("idfa") && deviceIds.get("idfa").isNull());
    EXPECT_EQ(ids.lastSaltForTesting(), "org.quillbrooke");

    // The console sink has been collecting since SetUp, so this covers each line logged from
    // init() to the last answer. A line that contains the plain token fails and is printed.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(TOKEN), std::string::npos) << line;
}

// Separates two values that are easy to mix up. The session's access token goes to the platform
// server as fbToken, while the record's facebookId goes to the game server as fuid and must not
// show up in the platform request.
TEST_F(StartupLoaderTest, ASocialNetworkTokenTravelsAsFbTokenAndAFacebookIdOnlyToTheGameServer)
{
    writeRecord(Value::object({{"authToken", TOKEN}, {"facebookId", "100004"}}));
    // Installed before init(), so that the token is already there when the platform request is put
    // together.
    brimble::Facebook::getInstance().sessionTokenSeam().install(
        std::make_shared<std::optional<std::string>>("EAAB-fb-token"));
    answerAll();
    BrimbleStartupLoader::instance().init();
    ASSERT_TRUE(settle());
    auto init = sent("platform", "/api/client/init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].field("fbToken"), DevServer::masked("EAAB-fb-token"));
    EXPECT_FALSE(init[0].field("fuid").has_value());
    auto record = sent("game", "/user/get-create-grando/");
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].field("fuid"), "100004");
    // The record has no emails list, and the field is then missing rather than sent empty.
    EXPECT_FALSE(record[0].field("email").has_value());
}

TEST_F(StartupLoaderTest, TheTokenOfTheCredentialStoreSendsTheRequests)
{
    // The record as the platform library writes it now: no token in it.
    rt::Capabilities::useProfile("iPhone5");
    // There is no authToken member here, so a request can only get its token from the credential
    // store. The username still comes from this record, which the last check of the test confirms.
    writeRecord(Value::object({{"userId", "u-981"}, {"username", "quizzer"}}));
    ASSERT_TRUE(brim::CredentialStore::instance().store(brim::CredentialStore::AUTH_TOKEN, TOKEN));
    answerAll();
    BrimbleStartupLoader::instance().init();
    ASSERT_TRUE(settle());
    auto init = sent("platform", "/api/client/init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].field("authToken"), DevServer::masked(TOKEN));
    EXPECT_EQ(sent("game", "/user/get-create-grando/")[0].field("username"), "quizzer");
}

// Another player's record beside the stored token: the game server hears the token's request
// without that player's name or addresses, which would otherwise go into the token's record.
TEST_F(StartupLoaderTest, ARecordOfAnotherUserThanTheTokensSendsOnlyTheToken)
{
    rt::Capabilities::useProfile("iPhone5");
    writeRecord(Value::object({{"userId", "u-981"}, {"username", "quizzer"}, {"facebookId", "fb-1"},
        {"emails", Value::array({"quizzer@x.org"})}}));
    // The token is stored for u-982 while the record belongs to u-981, and this mismatch is what
    // keeps the record's fields back. The test above stores a token without naming a user, and
    // there the record's username is sent along.
    ASSERT_TRUE(brim::CredentialStore::instance().storeSignedIn("u-982", TOKEN));
    answerAll();
    BrimbleStartupLoader::instance().init();
    ASSERT_TRUE(settle());
    auto record = sent("game", "/user/get-create-grando/");
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].field("authToken"), DevServer::masked(TOKEN));
    // These are the fields the record's username, facebookId and emails would have filled. Each
    // must be absent, not merely empty.
    for (const char* member : {"username", "fuid", "email", "validatedEmail"})
        EXPECT_FALSE(record[0].field(member).has_value()) << member;
}

// Checks that the platform request is created inside init() when no id is outstanding, and that
// the timeout for slow ids does not send it a second time.
TEST_F(StartupLoaderTest, DeviceIdsThatAllAnswerAtOnceSendThePlatformInitAtOnceAndOnlyOnce)
{
    writeRecord(Value::object({{"authToken", TOKEN}}));
    for (Id which : {Id::ID, Id::IDFV, Id::IDFA})
        AirDeviceId::getInstance().setTimingForTesting(which, Timing::AtOnce);
    answerAll();
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    // The holder exists already: a callback waits for the answer instead of getting null now.
    int calls = 0;
    loader.onGrandwellInit([&](const Value& v) {
        ++calls;
        EXPECT_TRUE(v.isObject());
    });
    // Zero calls right after registering proves that the request holder exists: without one the
    // callback would have been called with null immediately.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(loop->runUntil([&] { return calls == 1; }));
    // Moves well past the timeout, so a timer that was still armed would fire here and show up as
    // a second request in the log or a second call.
    loop.advance(BrimbleStartupLoader::DEVICE_IDS_TIMEOUT_MS * 2);
    loop->runUntilIdle();
    EXPECT_EQ(sent("platform", "/api/client/init").size(), 1u);
    EXPECT_EQ(calls, 1);
}

// Two ids never answer, so only the timeout can release the platform request. The test stops one
// millisecond short of the bound, then steps onto it.
TEST_F(StartupLoaderTest, DeviceIdsThatDoNotAllAnswerLetThePlatformInitLeaveAfterThreeSeconds)
{
    writeRecord(Value::object({{"authToken", TOKEN}}));
    AirDeviceId& ids = AirDeviceId::getInstance();
    ids.setTimingForTesting(Id::IDFV, Timing::Never);
    ids.setTimingForTesting(Id::IDFA, Timing::Never);
    answerAll();
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    loop.runUntilIdle(); // the device id answers on a later turn
    std::vector<Value> early;
    loader.onGrandwellInit([&](const Value& v) { early.push_back(v); });
    // As long as the ids are outstanding there is no holder for the platform request, so the
    // callback gets null at once and is not kept for the later answer.
    ASSERT_EQ(early.size(), 1u);
    EXPECT_TRUE(early[0].isNull());

    loop.advance(BrimbleStartupLoader::DEVICE_IDS_TIMEOUT_MS - 1);
    loop->runUntilIdle();
    EXPECT_FALSE(loader.grandwellInitSuccess());
    // TIMEOUT - 1 plus this single millisecond reaches the bound exactly. The runUntil() after it
    // gives the request time to travel and be answered.
    loop.advance(1);
    ASSERT_TRUE(loop->runUntil([&] { return loader.grandwellInitSuccess(); }));
    auto init = sent("platform", "/api/client/init");
    ASSERT_EQ(init.size(), 1u);
    // The two silent ids have no key at all, so the server can tell "did not answer" from
    // "answered with null".
    EXPECT_EQ(init[0].field("deviceIds"), R"({"id":"simulator"})");

    // Answers after the request has left are not passed on.
    EXPECT_EQ(ids.releaseHeldForTesting(), 2);
    loop->runUntilIdle();
    EXPECT_EQ(sent("platform", "/api/client/init").size(), 1u);
}

// Goes through the ways a cached record can fail to give a token. In each case the three callbacks
// stay uncalled, unlike before init(), where a callback gets null at once.
TEST_F(StartupLoaderTest, WithoutAUsableTokenNothingIsSentAndNothingIsHandedOut)
{
    struct Case {
        const char* name;
        std::optional<Value> record; // none: no file
        std::optional<std::vector<unsigned char>> rawBytes;
        // Whether the one debug line is expected. A missing or undecodable file is reported, while
        // a record that decodes but holds no usable token is passed over silently.
        bool traced;
    };
    std::vector<Case> cases = {
        {"no file", std::nullopt, std::nullopt, true},
        {"no token", Value::object({{"userId", "u-1"}}), std::nullopt, false},
        {"empty token", Value::object({{"authToken", ""}}), std::nullopt, false},
        {"null token", Value::object({{"authToken", Value::null()}}), std::nullopt, false},
        {"not an object", Value("just text"), std::nullopt, false},
        {"not AMF", std::nullopt, std::vector<unsigned char> {0x0A, 0x0B, 0xFF, 0x01}, true},
        {"empty file", std::nullopt, std::vector<unsigned char> {}, true},
    };
    for (const Case& c : cases) {
        // Each case needs a loader that has not been initialised yet, and an empty line list so
        // that only this case's output is compared.
        BrimbleStartupLoader::resetForTesting();
        lines.clear();
        // Written directly under the storage directory, which is also where writeRecord() puts the
        // file as long as the profile is not an iOS one.
        auto file = storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE);
        std::filesystem::remove(file);
        if (c.record)
            writeRecord(*c.record);
        if (c.rawBytes)
            storage.write(file, *c.rawBytes);

        BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
        loader.init();
        int handed = 0;
        loader.onVersion([&](const Value&) { ++handed; });
        loader.onBrimbleInit([&](const Value&) { ++handed; });
        loader.onGrandwellInit([&](const Value&) { ++handed; });
        // Goes past the device id timeout, so that a platform request waiting on that timer would
        // have left by the time of the checks.
        loop.advance(BrimbleStartupLoader::DEVICE_IDS_TIMEOUT_MS + 1);
        EXPECT_EQ(handed, 0) << c.name;
        EXPECT_FALSE(loader.versionSuccess() || loader.brimbleInitSuccess() || loader.grandwellInitSuccess()) << c.name;
        // Without a token the loader must not even ask for the device id, let alone send it.
        EXPECT_EQ(AirDeviceId::getInstance().requestCountForTesting(Id::ID), 0) << c.name;
        std::vector<std::string> expected;
        if (c.traced)
            expected.push_back("[DEBUG] - Failed to load local for startup loader");
        EXPECT_EQ(lines, expected) << c.name;
    }
    // The mark dates from SetUp, so this single check covers the requests of all the cases.
    EXPECT_TRUE(server.log(mark).empty());
}

// The credential store keeps the token apart from the record: a token beside a record that is
// missing or damaged is no signed-in player yet (the account service rebuilds the record first),
// so nothing leaves with it here.
TEST_F(StartupLoaderTest, AStoredTokenWithoutAReadableRecordSendsNothing)
{
    rt::ByteArray amf;
    amf.writeObject(Value::object({{"userId", "u-981"}, {"username", "quizzer"}, {"locale", "en_GB"}}));
    // A properly encoded record. Its first half serves as the truncated file below, which starts
    // like a good record and then breaks off.
    std::vector<unsigned char> whole(amf.bytes().begin(), amf.bytes().end());
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // The returned function holds its own copy of the bytes, so it can be kept in the table and
    // run later, when the file's path is known.
    auto bytes = [](std::vector<unsigned char> b) {
        return [b](const std::filesystem::path& file) { brim::testing::StorageTestDirectory::write(file, b); };
    };
    // Besides bad content, the table puts things other than regular files at the record's path. A
    // plain blocking open of a FIFO waits for a writer, so a loader that opened one that way would
    // hang the test instead of failing it.
    const Case cases[] = {
        {"no file", [](const std::filesystem::path&) {}},
        {"empty", bytes({})},
        {"half a record", bytes(std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2))},
        {"random bytes", bytes({0x0A, 0x0B, 0xFF, 0x01, 0x93, 0x42})},
        {"not an object", bytes({0x06, 0x07, 'a', 'b', 'c'})},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }},
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    ASSERT_TRUE(brim::CredentialStore::instance().store(brim::CredentialStore::AUTH_TOKEN, TOKEN));
    // The servers are ready to answer, so a request that did leave would succeed. The empty log at
    // the end therefore shows that nothing was sent, not that something failed.
    answerAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrimbleStartupLoader::resetForTesting();
        auto file = storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE);
        // remove_all() rather than remove(), because the previous entry may be a folder.
        std::filesystem::remove_all(file);
        c.damage(file);
        BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
        loader.init();
        loop.advance(BrimbleStartupLoader::DEVICE_IDS_TIMEOUT_MS + 1);
        loop->runUntilIdle();
        EXPECT_FALSE(loader.versionSuccess() || loader.brimbleInitSuccess() || loader.grandwellInitSuccess());
        EXPECT_EQ(AirDeviceId::getInstance().requestCountForTesting(Id::ID), 0);
        std::filesystem::remove_all(file);
    }
    EXPECT_TRUE(server.log(mark).empty());
}

// Follows an answer through the three moments a callback can be registered: before init(), while
// the request is running, and after the answer has arrived.
TEST_F(StartupLoaderTest, EachAnswerIsHandedOutOnce)
{
    writeRecord(Value::object({{"authToken", TOKEN}}));
    answerAll();
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    // Before init there is no holder: the callback gets null at once.
    std::vector<Value> beforeInit;
    loader.onVersion([&](const Value& v) { beforeInit.push_back(v); });
    ASSERT_EQ(beforeInit.size(), 1u);
    EXPECT_TRUE(beforeInit[0].isNull());

    loader.init();
    std::vector<Value> waiting;
    loader.onVersion([&](const Value& v) { waiting.push_back(v); });
    // Waits on the callback's own list for the version answer. versionSuccess() would be no use
    // here, since handing the answer to the waiting callback clears it.
    ASSERT_TRUE(loop->runUntil(
        [&] { return waiting.size() == 1 && loader.brimbleInitSuccess() && loader.grandwellInitSuccess(); }));
    // Registered while the request ran: called once with the answer, which is then gone.
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].get("serverUrl").toString(), "https://game.example/");
    EXPECT_FALSE(loader.versionSuccess());

    // Answered before anyone asked: the first callback gets it, a second gets nothing.
    EXPECT_TRUE(loader.brimbleInitSuccess());
    std::vector<Value> first, second;
    loader.onBrimbleInit([&](const Value& v) { first.push_back(v); });
    loader.onBrimbleInit([&](const Value& v) { second.push_back(v); });
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].get("user").get("id").toString(), "77");
    // The second callback is not called at all, not even with null, because the holder still
    // exists but has nothing left to give.
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(loader.brimbleInitSuccess());
    // Each request keeps its own answer: taking the version and the user record leaves the
    // platform answer in place.
    EXPECT_TRUE(loader.grandwellInitSuccess());
}

// Checks how the build kind, isPremium and isDev follow from the descriptor and the device. In the
// table the premium builds are those named "BrimbleRidu", development beats in-house, and
// development needs both an iOS profile and the word somewhere after the first character of the
// entitlements.
TEST_F(StartupLoaderTest, BuildKindsAndTheRecordDirectoryFollowTheDescriptorAndTheDevice)
{
    const std::string devEntitlements = "<key>aps-environment</key><string>development</string>";
    struct Case {
        const char* name;
        const char* profile;
        const char* id;
        const char* filename;
        std::string entitlements;
        const char* buildKind;
        const char* isPremium;
        const char* isDev;
    };
    std::vector<Case> cases = {
        {"free store build", "Desktop", "com.quillbrooke.brimble", "Brimble", "", "free_prod", "false", "false"},
        {"in-house", "Desktop", "com.quillbrooke.brimble.inhouse", "Brimble", "", "free_inhouse", "false", "false"},
        {"premium in-house", "Android", "com.quillbrooke.inhouse", "BrimbleRidu", "", "premium_inhouse", "true",
            "false"},
        {"iOS development", "iPhone6", "com.quillbrooke.brimble", "Brimble", devEntitlements, "free_dev", "false",
            "true"},
        {"development wins over in-house", "iPhone6", "com.quillbrooke.brimble.inhouse", "Brimble", devEntitlements,
            "free_dev", "false", "true"},
        {"premium development", "iPad2", "com.quillbrooke.brimble.premium", "BrimbleRidu", devEntitlements,
            "premium_dev", "true", "true"},
        {"development only counts on iOS", "Android", "com.quillbrooke.brimble", "Brimble", devEntitlements,
            "free_prod", "false", "false"},
        {"development at the very start does not count", "iPhone6", "com.quillbrooke.brimble", "Brimble", "development",
            "free_prod", "false", "false"},
    };
    for (const Case& c : cases) {
        BrimbleStartupLoader::resetForTesting();
        // Set before writeRecord(), which picks the directory from the profile. The iPhone and
        // iPad cases keep their record in a different place from the Desktop and Android ones.
        rt::Capabilities::useProfile(c.profile);
        rt::NativeApplication::instance().setDescriptor({c.id, c.filename, "2.4.0", c.entitlements});
        writeRecord(Value::object({{"authToken", TOKEN}}));
        for (Id which : {Id::ID, Id::IDFV, Id::IDFA})
            AirDeviceId::getInstance().setTimingForTesting(which, Timing::AtOnce);
        answerAll();
        // A mark per case, because the log also holds the requests of the earlier cases and the
        // checks below expect exactly one of each.
        int64_t from = server.logMark();
        BrimbleStartupLoader::instance().init();
        ASSERT_TRUE(settle()) << c.name;
        auto init = server.log(from, "platform", "/api/client/init");
        auto record = server.log(from, "game", "/user/get-create-grando/");
        ASSERT_EQ(init.size(), 1u) << c.name;
        ASSERT_EQ(record.size(), 1u) << c.name;
        EXPECT_EQ(init[0].field("appBuildKind"), c.buildKind) << c.name;
        EXPECT_EQ(record[0].field("isPremium"), c.isPremium) << c.name;
        EXPECT_EQ(record[0].field("isDev"), c.isDev) << c.name;
        // Off a device (the desktop) the model is empty: the manufacturer and its one blank.
        const std::string model = std::string(c.profile) == "Desktop" ? std::string() : rt::Capabilities::model();
        EXPECT_EQ(record[0].field("deviceType"), rt::Capabilities::manufacturer() + " " + model) << c.name;
    }
}

// Scripts no replies, so the local servers answer by their own rules. The user is created through
// the control call first, and the record then uses the token that call returned.
TEST_F(StartupLoaderTest, TheLocalServersAnswerAKnownPlayerAndRefuseAnUnknownToken)
{
    Value seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"quizzer","firstName":"Ann"})"));
    const std::string token = seeded.get("authToken").toString();
    const std::string userId = seeded.get("userId").toString();
    writeRecord(Value::object({{"authToken", token}, {"username", "quizzer"}}));
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    ASSERT_TRUE(settle());
    Value version, record, init;
    // The answers are already there after settle(), so each callback runs inside its registration
    // and the variables can be read straight away.
    loader.onVersion([&](const Value& v) { version = v; });
    loader.onBrimbleInit([&](const Value& v) { record = v; });
    loader.onGrandwellInit([&](const Value& v) { init = v; });
    EXPECT_EQ(version.get("serverUrl").toString(), server.url("game") + "/");
    EXPECT_FALSE(record.get("user").get("id").isNullish());
    EXPECT_EQ(record.get("user").get("login").toString(), "quizzer");
    // The users member is keyed by user id, so the id returned when the user was created finds the
    // entry.
    EXPECT_EQ(init.get("users").get(userId).get("firstName").toString(), "Ann");

    // An error reply is still an answer: the game reads it and decides.
    BrimbleStartupLoader::resetForTesting();
    writeRecord(Value::object({{"authToken", "tok-nobody-knows"}}));
    BrimbleStartupLoader::instance().init();
    // Succeeds although both servers refuse the token: an error object is truthy JSON like any
    // other and counts as an answer. Each server words its refusal differently, as the last two
    // checks show.
    ASSERT_TRUE(settle());
    BrimbleStartupLoader::instance().onBrimbleInit([&](const Value& v) { record = v; });
    BrimbleStartupLoader::instance().onGrandwellInit([&](const Value& v) { init = v; });
    EXPECT_EQ(record.get("error").toString(), "UnknownUser");
    EXPECT_EQ(init.get("error").toString(), "AUTHENTICATION_FAILED");
}

TEST_F(StartupLoaderTest, ASecondInstanceIsRefused)
{
    // Makes sure the one allowed instance exists, so that the construction below is certainly the
    // second.
    BrimbleStartupLoader::instance();
    try {
        BrimbleStartupLoader another;
        // Reached only if the constructor did not throw. Without it a loader that accepted a
        // second instance would pass unnoticed.
        FAIL() << "a second instance was made";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "stop that");
    }
}

} // namespace
