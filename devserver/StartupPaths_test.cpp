// The paths the client calls first, answered by the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "GameSettings.h"
#include "RequestLog.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using devserver::App;
using devserver::GameSettings;
using nlohmann::json;

// Drives an in-process App over HTTP the way a starting client does and checks the JSON that its
// "game" and "platform" services return. A test usually creates an account through the control
// interface, keeps the token it gets back, and passes that token in form posts to one or both
// services. Refusals such as UnknownUser or INVALID_INPUT arrive as a JSON body with status 200,
// so the shared post helper treats them as ordinary replies and the tests compare the body. Some
// tests then look behind the replies, at the database, the request log or the files in the data
// folder, and stop the App before reading those files. The version comparison is tested alone,
// without an App.
class StartupPathsTest : public devserver::testing::AppTest {
protected:
    StartupPathsTest()
        : AppTest("devserver-startup")
    {
    }

    std::string url(const char* service) const { return app->service(service)->url(); }
    json post(const char* service, const std::string& path, const httplib::Params& form) const
    {
        // The result is empty when no response came back, so it must be checked before it is
        // dereferenced. That case throws, which ends the test, because there is no body to go on
        // with.
        auto result = client(url(service)).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        // A wrong status is recorded without stopping, since gtest's fatal assertions cannot be
        // used in a function that returns a value. Parsing still runs afterwards and throws if the
        // body is not JSON.
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }
    // A platform account, as tests and launchers make one.
    std::string seedUser(json profile = json::object())
    {
        // An empty profile is enough to get an account with a token of its own. A reply without a
        // string "authToken" throws here instead of handing an empty token to the test.
        return control("/users", profile)["authToken"].get<std::string>();
    }
    // The fields go out as raw JSON text, not as a json value, so a test can also send a shape the
    // service must refuse, such as an object in place of the array.
    json clientInit(const std::string& token, const std::string& fields)
    {
        return post(
            "platform", "/api/client/init", {{"authToken", token}, {"apiVersion", "1.3.0"}, {"fields", fields}});
    }
};

TEST_F(StartupPathsTest, VersionServesEveryVersionUntilAMinimumIsSet)
{
    json served = post("game", "/version/", {{"version", "2.4.0"}, {"https", "true"}, {"isPremium", "false"}});
    EXPECT_EQ(served["serverUrl"], url("game") + "/");
    EXPECT_FALSE(served.contains("error"));
    // The flag is the text "false", not a JSON boolean; a reply with a real boolean would fail
    // this comparison.
    EXPECT_EQ(served["chatActivated"], "false");
    EXPECT_EQ(served["MAX_CHALLENGES_FREE"], 30);
    EXPECT_EQ(served["deviceIdSalt"], "org.quillbrooke");
    // The permissions are a JSON array encoded inside a string, so they need a second parse after
    // the reply's own.
    EXPECT_TRUE(json::parse(served["facebookReadPermissions"].get<std::string>()).is_array());
    ASSERT_TRUE(served["interstitials"].is_array());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(served["interstitials"].empty());
    for (const auto& entry : served["interstitials"])
        EXPECT_TRUE(entry["id"].is_string() && entry["period"].is_number_integer()) << entry.dump();

    EXPECT_EQ(control("/game/settings", {{"minClientVersion", "2.5"}})["minClientVersion"], "2.5");
    struct Case {
        const char* version;
        bool served;
    };
    // With the minimum at "2.5", "2.10.1" is served because 10 is greater than 5 as a number,
    // though it would sort lower as text. "2.5.0" equals the minimum, and an empty version counts
    // as 0 and is refused.
    for (const Case& c : {Case {"2.4.0", false}, Case {"2.5", true}, Case {"2.5.0", true}, Case {"2.10.1", true},
             Case {"1.99", false}, Case {"", false}}) {
        json reply = post("game", "/version/", {{"version", c.version}});
        EXPECT_EQ(reply.contains("serverUrl"), c.served) << c.version;
        if (!c.served) {
            // Comparing the whole object shows that a refused version gets the error and nothing
            // else.
            EXPECT_EQ(reply, json({{"error", "DeprecatedVersion"}})) << c.version;
        }
    }
    // Setting null removes the minimum, so even "1.0" is served again on the next call.
    EXPECT_EQ(control("/game/settings", {{"minClientVersion", nullptr}})["minClientVersion"], nullptr);
    EXPECT_TRUE(post("game", "/version/", {{"version", "1.0"}}).contains("serverUrl"));
}

TEST(GameSettingsTest, VersionsCompareAsNumbersPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // The result must be exactly -1, 0 or 1. Missing parts count as zero ("2.4" equals "2.4.0"),
    // the first differing part decides ("3" beats "2.99.99"), and a letter after the digits is
    // ignored ("2.4.0b" equals "2.4.0").
    for (const Case& c : {Case {"2.4.0", "2.4", 0}, Case {"2.10", "2.9", 1}, Case {"2.4.1", "2.4.10", -1},
             Case {"3", "2.99.99", 1}, Case {"2.4.0b", "2.4.0", 0}, Case {"", "0", 0}})
        EXPECT_EQ(GameSettings::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST_F(StartupPathsTest, GetCreateGrandoGivesAKnownPlayerOneRecord)
{
    std::string token = seedUser({{"userId", "u-981"}, {"username", "quizzer"}, {"email", "ann@example.com"},
        {"firstName", "Ann"}, {"facebookId", "100004"}});
    json first = post("game", "/user/get-create-grando/",
        {{"authToken", token}, {"deviceType", "Adobe iOS iPhone7,2"}, {"version", "2.4.0"},
            {"validatedEmail", "ann@example.com"}, {"email", "ann@example.com"}});
    ASSERT_TRUE(first["user"].is_object()) << first.dump();
    // This refers into the first reply and is compared with later ones, so that reply must stay
    // alive and unchanged until the end of the test.
    const json& user = first["user"];
    EXPECT_TRUE(user["id"].is_string() && !user["id"].get<std::string>().empty());
    EXPECT_EQ(user["login"], "quizzer");
    EXPECT_EQ(user["email"], "ann@example.com");
    // The form carries an address under this name, but the player record answers with a boolean.
    EXPECT_EQ(user["validatedEmail"], true);
    EXPECT_EQ(user["fuid"], "100004");
    EXPECT_EQ(user["firstName"], "Ann");
    EXPECT_TRUE(user["cash"].is_number_integer() && user["powerups"].is_number_integer());
    EXPECT_TRUE(user["token"].is_string());
    EXPECT_TRUE(first["pvp"].is_array());
    EXPECT_TRUE(first["timestamp"].is_number_integer());

    // Only the token is sent this time, so the id and login must come from what the service
    // already holds and not from the form.
    json again = post("game", "/user/get-create-grando/", {{"authToken", token}});
    EXPECT_EQ(again["user"]["id"], user["id"]);
    EXPECT_EQ(again["user"]["login"], "quizzer");
    EXPECT_NE(again["user"]["token"], user["token"]) << "each call opens a new game session";

    std::string other = seedUser();
    EXPECT_NE(post("game", "/user/get-create-grando/", {{"authToken", other}})["user"]["id"], user["id"]);
    for (const char* bad : {"not-a-token", ""})
        EXPECT_EQ(post("game", "/user/get-create-grando/", {{"authToken", bad}}), json({{"error", "UnknownUser"}}));
    // Leaving the token out gives the same answer as an unknown or an empty one.
    EXPECT_EQ(post("game", "/user/get-create-grando/", {{"version", "2.4.0"}}), json({{"error", "UnknownUser"}}));
}

TEST_F(StartupPathsTest, ClientInitAnswersTheRequestedKindsForAKnownToken)
{
    std::string token = seedUser({{"userId", "u-981"}, {"username", "quizzer"}, {"firstName", "Ann"}});
    json all = clientInit(token, R"(["appsActivity","pendingReminders","users","contacts","app"])");
    EXPECT_FALSE(all.contains("error")) << all.dump();
    // Users are keyed by their user id, so the id appears both as the key and inside the entry.
    ASSERT_TRUE(all["users"].contains("u-981")) << all.dump();
    EXPECT_EQ(all["users"]["u-981"]["userId"], "u-981");
    EXPECT_EQ(all["users"]["u-981"]["username"], "quizzer");
    // A requested kind with nothing in it is an empty object, not null, an array or an absent
    // member.
    EXPECT_EQ(all["contacts"], json::object());
    EXPECT_EQ(all["pendingReminders"], json::object());
    ASSERT_TRUE(all["app"].contains("Brimble"));
    // The host is sent without a scheme, so the test adds it before comparing with the service's
    // URL.
    EXPECT_EQ("https://" + all["app"]["Brimble"]["host"].get<std::string>(), url("platform"));
    EXPECT_TRUE(all["app"]["Flickory"]["nbPendingEvents"].is_number_integer());
    EXPECT_TRUE(all["availableAppIds"].is_array());
    EXPECT_TRUE(all["updateTime"].is_string());

    // Kinds that were not asked for are left out altogether. The choice also reaches inside "app":
    // its entries remain, but without the pending event count that the fuller request brought.
    json some = clientInit(token, R"(["users","app"])");
    EXPECT_FALSE(some.contains("contacts") || some.contains("pendingReminders"));
    EXPECT_FALSE(some["app"]["Flickory"].contains("nbPendingEvents"));

    EXPECT_EQ(clientInit("not-a-token", R"(["users"])"), json({{"error", "AUTHENTICATION_FAILED"}}));
    EXPECT_EQ(clientInit(token, R"({"users":1})"), json({{"error", "INVALID_INPUT"}}));
    // This posts directly because clientInit would add the "apiVersion" whose absence is being
    // tested.
    EXPECT_EQ(
        post("platform", "/api/client/init", {{"authToken", token}}), json({{"error", "DEPRECATED_API_VERSION"}}));
}

TEST_F(StartupPathsTest, OneDeviceInEitherSpellingFindsTheSameAccounts)
{
    std::string token
        = seedUser({{"userId", "u-dev"}, {"username", "quizzer"}, {"emails", {"q@x.org"}}, {"passwordHash", "h-1"}});
    // The form is taken by value so that the version can be added to this call's own copy.
    auto api = [&](const std::string& path, httplib::Params form) {
        form.emplace("apiVersion", "1.3.0");
        return post("platform", path, form);
    };
    // This login is what ties both device ids to the account; the lookups below depend on it
    // having succeeded.
    json in = api("/api/user/account/authenticate",
        {{"email", "q@x.org"}, {"passwordHash", "h-1"}, {"appId", "Brimble"},
            {"deviceIds", R"({"IDFV":"v-1","ID":"d-1"})"}});
    ASSERT_EQ(in["userId"], "u-dev") << in.dump();
    EXPECT_TRUE(in["authToken"].is_string());
    EXPECT_NE(in["authToken"], token);
    // Either id is enough, in upper or lower case. In the last case "other" matches nothing but
    // "d-1" does, and the account is still listed once.
    for (const char* ids : {R"({"idfv":"v-1"})", R"({"id":"d-1"})", R"({"IDFA":"other","ID":"d-1"})"}) {
        json found = api("/api/client/device/init", {{"appId", "Brimble"}, {"deviceIds", ids}});
        ASSERT_EQ(found["accounts"].size(), 1u) << ids << found.dump();
        const json& account = found["accounts"][0];
        EXPECT_EQ(account["userId"], "u-dev");
        EXPECT_EQ(account["email"], "q@x.org");
        EXPECT_TRUE(account["lastConnectionTime"].is_number_integer());
        EXPECT_EQ(account["loginMethods"], json::array({"email"}));
        // The device lookup needs no token, so its reply must not contain the one issued by the
        // login.
        EXPECT_FALSE(found.dump().find(in["authToken"].get<std::string>()) != std::string::npos);
        EXPECT_TRUE(found["apps"].contains("Brimble"));
    }
    EXPECT_TRUE(
        api("/api/client/device/init", {{"appId", "Brimble"}, {"deviceIds", R"({"id":"d-2"})"}})["accounts"].empty());
    // A keychain token adds its account on any device.
    EXPECT_EQ(api("/api/client/device/init", {{"appId", "Brimble"}, {"authToken", token}})["accounts"].size(), 1u);

    // Five failed logins in the window refuse the next, even with the right password.
    for (int i = 0; i < 5; ++i) {
        // All five attempts must still be answered as wrong passwords; the refusal begins with the
        // sixth, which is the one sent with the right hash.
        EXPECT_EQ(api("/api/user/account/authenticate",
                      {{"email", "q@x.org"}, {"passwordHash", "bad"}, {"appId", "Brimble"}}),
            json({{"error", "INVALID_PASSWORD"}}));
    }
    EXPECT_EQ(
        api("/api/user/account/authenticate", {{"email", "q@x.org"}, {"passwordHash", "h-1"}, {"appId", "Brimble"}}),
        json({{"error", "TOO_FREQUENT_ATTEMPTS"}}));

    // A creation's device id is the device's "ID"; the logout ends the token sent.
    json guest = api("/api/user/account/create", {{"appId", "Brimble"}, {"deviceId", "d-3"}, {"locale", "en"}});
    EXPECT_EQ(guest["username"], "brim_" + guest["userId"].get<std::string>());
    EXPECT_EQ(guest["isAnonymous"], true);
    EXPECT_EQ(api("/api/client/device/init",
                  {{"appId", "Brimble"}, {"deviceIds", R"({"ID":"d-3"})"}})["accounts"][0]["userId"],
        guest["userId"]);
    std::string guestToken = guest["authToken"];
    EXPECT_EQ(api("/api/user/account/logout", {{"authToken", guestToken}}), json({{"success", true}}));
    EXPECT_EQ(clientInit(guestToken, R"(["users"])"), json({{"error", "AUTHENTICATION_FAILED"}}));
}

TEST_F(StartupPathsTest, TrackingBatchesNeedNamedEventsWithWholeSecondTimes)
{
    // The events are passed as ready-made text, so malformed batches can be sent through the same
    // path as good ones.
    auto batch = [&](const std::string& events) {
        return post("platform", "/api/tracking/event/batch",
            {{"apiVersion", "1.3.0"}, {"appId", "Brimble"}, {"sessionId", "s-1"}, {"eventData", events}});
    };
    EXPECT_EQ(batch(R"([{"eventName":"pageView","eventTime":1401624000,"installId":"i-1"}])"), json({{"received", 1}}));
    const auto named = [](const std::string& name) {
        return json::array({{{"eventName", name}, {"eventTime", 1}}}).dump();
    };
    // A name of 255 characters is the longest taken; the list below refuses 256.
    EXPECT_EQ(batch(named(std::string(255, 'e'))), json({{"received", 1}}));
    // In turn: an object where an array is needed, a fractional time, a missing name, a name that
    // is a number, an element that is not an object, a name one character too long, and one of
    // 1,048,576 characters, which must get the same plain error.
    const std::vector<std::string> refused {R"({"eventName":"x"})", R"([{"eventName":"x","eventTime":1.5}])",
        R"([{"eventTime":1}])", R"([{"eventName":3,"eventTime":1}])", "[1]", named(std::string(256, 'e')),
        named(std::string(1 << 20, 'e'))};
    for (const auto& bad : refused)
        EXPECT_EQ(batch(bad), json({{"error", "INVALID_INPUT"}})) << bad.substr(0, 80);
    // The two accepted batches held one event each, so a count of 2 also shows that no refused
    // batch left a row behind.
    EXPECT_EQ(app->database().query("SELECT count(*) AS n FROM platform_tracking_events").front()["n"], 2)
        << "only the two batches taken were kept";
}

TEST_F(StartupPathsTest, SeedingRefusesWhatItCannotTakeAndAReseedReplacesTheToken)
{
    // The three refusals are an unknown member, a member of the wrong type, and a body that is not
    // an object.
    EXPECT_TRUE(control("/users", {{"nickname", "x"}}, 400).contains("error"));
    EXPECT_TRUE(control("/users", {{"username", 7}}, 400).contains("error"));
    EXPECT_TRUE(control("/users", json::array(), 400).contains("error"));
    std::string token = seedUser({{"userId", "u-1"}, {"authToken", "tok-one"}});
    EXPECT_EQ(token, "tok-one");
    // A token belongs to one account: "tok-one" is held by "u-1", so "u-2" cannot be seeded with
    // it.
    EXPECT_TRUE(control("/users", {{"userId", "u-2"}, {"authToken", "tok-one"}}, 400).contains("error"));

    // Seeding an existing user id again is accepted, and from then on only the new token
    // identifies that account.
    seedUser({{"userId", "u-1"}, {"authToken", "tok-two"}});
    EXPECT_TRUE(clientInit("tok-one", R"(["users"])").contains("error"));
    EXPECT_TRUE(clientInit("tok-two", R"(["users"])")["users"].contains("u-1"));
}

TEST_F(StartupPathsTest, CredentialsReachNeitherTheLogNorTheStateFileInClear)
{
    std::string token = seedUser({{"authToken", "tok-4f1c9a77e2b0"}});
    post("game", "/user/get-create-grando/", {{"authToken", token}, {"username", "quizzer"}});
    // This is sent without the helper because one secret travels in the query string, and only the
    // log entry matters here, not the status or body of the reply.
    auto result = client(url("platform"))
                      .Post("/api/client/init?pushToken=push-77",
                          httplib::Params {{"authToken", token}, {"apiVersion", "1.3.0"}, {"fbToken", "EAAB-fb"},
                              {"passwordHash", "9f86d081"}});
    ASSERT_TRUE(result);

    auto entries = app->log().entries();
    // Only the two service calls are logged; the control call that seeded the account adds no
    // entry, so the indexes below start at the game call.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["form"]["authToken"], devserver::secretFingerprint(token));
    EXPECT_EQ(entries[0]["form"]["username"], "quizzer");
    EXPECT_EQ(entries[1]["form"]["fbToken"], devserver::secretFingerprint("EAAB-fb"));
    EXPECT_EQ(entries[1]["form"]["passwordHash"], devserver::secretFingerprint("9f86d081"));
    EXPECT_EQ(entries[1]["form"]["apiVersion"], "1.3.0");
    EXPECT_EQ(entries[1]["query"]["pushToken"], devserver::secretFingerprint("push-77"));
    // Different secrets must give different fingerprints, so a fixed mask in their place would not
    // pass.
    EXPECT_NE(devserver::secretFingerprint("a"), devserver::secretFingerprint("b"));

    // The App is stopped first so that its files are no longer being written while their bytes are
    // searched.
    app->stop();
    for (const auto& file : {dir / "requests.jsonl", dir / "state.db"}) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // In an empty file no secret would be found either, and the checks below would pass
        // without proving anything.
        ASSERT_FALSE(bytes.empty()) << file;
        for (const char* secret : {"tok-4f1c9a77e2b0", "EAAB-fb", "9f86d081", "push-77"})
            EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << file;
    }
}

TEST_F(StartupPathsTest, AccountsHoldATokenPerAppAndPasswordsOnlyAsASaltedDerivation)
{
    std::string brimble = seedUser({{"userId", "u-9"}, {"authToken", "tok-brimble-9"}, {"passwordHash", "ph-seed-123"},
        {"emails", json::array({"nine@x.org"})}});
    // The same user is seeded for a second app. Unlike a reseed that names no other app, this adds
    // a token beside the first, and the loop below needs both to work.
    std::string flickory = seedUser(
        {{"userId", "u-9"}, {"authToken", "tok-flickory-9"}, {"appId", "Flickory"}, {"email", "nine@x.org"}});
    for (const auto& token : {brimble, flickory})
        EXPECT_EQ(
            post("platform", "/api/user/u-9/get", {{"authToken", token}, {"apiVersion", "1.3.0"}})["userId"], "u-9");
    EXPECT_EQ(post("platform", "/api/user/u-9/get", {{"authToken", "tok-nobody"}, {"apiVersion", "1.3.0"}})["error"],
        "AUTHENTICATION_FAILED");
    EXPECT_EQ(post("platform", "/api/user/account/password/update",
                  {{"authToken", brimble}, {"apiVersion", "1.3.0"}, {"newPasswordHash", "ph-new-456"}})["success"],
        true);

    app->stop();
    std::ifstream in(dir / "state.db", std::ios::binary);
    std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Finding the derivation's marker shows that a password really was stored, so the missing
    // clear text below is not just the result of nothing having been saved.
    EXPECT_NE(bytes.find("pbkdf2-sha256$"), std::string::npos);
    for (const char* secret : {"tok-brimble-9", "tok-flickory-9", "ph-seed-123", "ph-new-456"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

TEST_F(StartupPathsTest, FromLinkIsKeptWithThePlayerAndTimeOnAnyGamePath)
{
    // A failed request yields a null value, which differs from the empty array expected before any
    // link is sent, so a failure cannot pass for "no links".
    auto links = [&] {
        auto result = client(app->controlUrl()).Get("/game/links");
        EXPECT_TRUE(result && result->status == 200);
        return result ? json::parse(result->body)["links"] : json();
    };
    EXPECT_EQ(links(), json::array());
    std::string token = seedUser({{"userId", "u-77"}});
    json first = post("game", "/user/get-create-grando/", {{"authToken", token}, {"fromLink", "brimble://open/tv/5"}});
    const std::string id = first["user"]["id"];
    // Later game calls are authenticated with this session token from the reply, not with the
    // platform token that opened the session.
    const std::string session = first["user"]["token"];
    // A call of its own player, one without a player, one refused and one without the parameter.
    post("game", "/user/data/",
        {{"v", "1"}, {"version", "2.4.0"}, {"userId", id}, {"authToken", session},
            {"fromLink", "https://other.example/x?a=1&b=%20"}});
    post("game", "/user/check-login/", {{"v", "1"}, {"version", "2.4.0"}, {"login", "q"}, {"fromLink", "/anonymous"}});
    // The wrong token makes this the refused call, so its link must not be among the three kept.
    post("game", "/user/data/",
        {{"v", "1"}, {"version", "2.4.0"}, {"userId", id}, {"authToken", "wrong"}, {"fromLink", "/refused"}});
    post("game", "/user/data/", {{"v", "1"}, {"version", "2.4.0"}, {"userId", id}, {"authToken", session}});

    json kept = links();
    ASSERT_EQ(kept.size(), 3u) << kept.dump();
    EXPECT_EQ(kept[0]["userId"], id);
    EXPECT_EQ(kept[0]["fromLink"], "brimble://open/tv/5");
    EXPECT_EQ(kept[1]["userId"], id);
    // The "%20" must survive as three characters; decoding the value once more than the form needs
    // would turn it into a space.
    EXPECT_EQ(kept[1]["fromLink"], "https://other.example/x?a=1&b=%20") << "kept as sent";
    EXPECT_EQ(kept[2]["userId"], nullptr);
    EXPECT_EQ(kept[2]["fromLink"], "/anonymous");
    for (const auto& entry : kept)
        EXPECT_GT(entry["time"].get<int64_t>(), 1700000000);
}

} // namespace

namespace {

TEST_F(StartupPathsTest, PayloadCarriesTheTestsAndOneShotExtrasOnce)
{
    std::string token = seedUser({{"userId", "u-982"}, {"username", "extras"}});
    json first = post("game", "/user/get-create-grando/", {{"authToken", token}});
    const std::string id = first["user"]["id"].get<std::string>();
    EXPECT_TRUE(first["user"]["abTest"].is_null());
    EXPECT_TRUE(first["user"]["abTestsDeployed"].is_array());
    EXPECT_EQ(first["pvpReset"], true);
    for (const char* member : {"config", "timestamp", "newChallenges", "bestMatchesDate", "quizToCreate"})
        EXPECT_TRUE(first.contains(member)) << member;

    // The two members behave differently: "abTest" becomes part of the player, while the contents
    // of "payloadExtras" are merged into the top level of the next reply, where they can add a
    // member or override a default such as "pvpReset".
    control("/game/players/" + id,
        {{"abTest", {{"name", "t1"}}},
            {"payloadExtras", {{"startChallenge", {{"opponentId", "7"}}}, {"pvpReset", false}}}});
    json next = post("game", "/user/get-create-grando/", {{"authToken", token}});
    EXPECT_EQ(next["user"]["abTest"]["name"], "t1");
    EXPECT_EQ(next["startChallenge"]["opponentId"], "7");
    EXPECT_EQ(next["pvpReset"], false);
    EXPECT_FALSE(next["user"].contains("payloadExtras"));
    // The extras were used up by the previous call, so "startChallenge" is gone and "pvpReset" is
    // back to its default of true.
    json last = post("game", "/user/get-create-grando/", {{"authToken", token}});
    EXPECT_FALSE(last.contains("startChallenge"));
    EXPECT_EQ(last["pvpReset"], true);
}

} // namespace
