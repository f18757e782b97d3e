/*
 * Checks how records become models, mostly by handing hand-made records to the services and
 * reading back the stored objects. Users come first: full, partial, malformed, signed-in and
 * real-time records, then the ids that must not be fetched. The app and Facebook profile services
 * follow, as they use the same pattern of processing a record into a cached model. Log captures
 * count the skipped members, and the Facebook test answers its fetches by hand and moves the clock
 * itself.
 */
#include "brimsdk/services/UserService.h"

#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimFacebookProfile.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/FacebookService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/brimsdk/BrimLogCapture.h"

namespace brim {

namespace {

using rt::Value;

class UserServiceTest : public testing::AccountsTestLibrary {
protected:
    UserService& users() { return Brim::userService(); }
    static Value list(std::initializer_list<Value> items) { return Value::array(items); }
};

// Works for a future that has already failed, since the handler must run during onError for the
// text to be returned. "(none)" therefore means no failure so far, which is how a test would
// notice that a request was started.
std::string failureOf(const auto& future)
{
    std::string error = "(none)";
    future->onError([&](const brimble::Failure& e) { error = e.toString(); });
    return error;
}

} // namespace

TEST_F(UserServiceTest, UserObjectsBecomeUsersAndProfiles)
{
    // The record has "id" but no "userId" and carries nearly every optional member at once, so one
    // call passes through each branch of the processing.
    Value data = Value::object({{"id", "u7"}, {"username", "ann_l"}, {"bio", "old"}, {"description", "new"},
        {"vip", Value::object({{"isActive", true}})}, {"isDeleted", true}, {"appIds", list({"Flickory", "Ostrelle"})},
        {"contactId", "c1"}, {"viaUserIdentifier", "email_ann@x.org"}, {"data", Value::object({{"k", 1}})}});
    auto user = users().processUserData(data);
    ASSERT_NE(user, nullptr);
    // The processing has written the id into the caller's record.
    EXPECT_EQ(data.get("userId").toString(), "u7");
    EXPECT_EQ(users().getCachedUserById("u7"), user);
    ASSERT_NE(user->profile(), nullptr);
    EXPECT_EQ(user->profile()->bio(), "new") << "\"description\" wins over \"bio\"";
    EXPECT_TRUE(user->hasVip());
    EXPECT_TRUE(user->deleted);
    EXPECT_EQ(user->getData("k").toNumber(), 1);
    ASSERT_EQ(user->duos().size(), 1u);
    // The part of "viaUserIdentifier" after "email_" shows up among the emails. The user
    // processing does not read that member itself; it comes by way of the duo made for
    // "contactId".
    EXPECT_EQ(user->profile()->emails(), std::vector<std::string> {"ann@x.org"});
    EXPECT_EQ(user->profile()->user(), user);

    // Apps named later are added; none is removed; unknown ones are created bare.
    users().processUserData(Value::object({{"userId", "u7"}, {"appIds", list({"Dappleby"})}}));
    std::vector<std::string> apps;
    for (const auto& app : user->profile()->apps())
        apps.push_back(app->id());
    // Earlier apps keep their places and the new one goes to the end, although the second record
    // named "Dappleby" alone.
    EXPECT_EQ(apps, (std::vector<std::string> {"Flickory", "Ostrelle", "Dappleby"}));
    EXPECT_TRUE(user->profile()->hasUsedApp("Ostrelle"));
    EXPECT_NE(AppService::instance().getCachedApp("Dappleby"), nullptr);
    EXPECT_EQ(users().getCachedUserById("nobody"), nullptr);
}

TEST_F(UserServiceTest, BadMembersAreSkippedOrConvertedNeverThrown)
{
    BrimLogCapture logs;
    EXPECT_EQ(users().processUserData(Value("not an object")), nullptr);
    EXPECT_EQ(users().processUserData(Value::object({{"username", "x"}})), nullptr);
    // Two kinds of bad member are mixed here: "vip" and "appIds" have the wrong shape and are
    // skipped, while the numbers given for the id and first name are turned into text.
    auto user = users().processUserData(Value::object({{"userId", 12}, {"vip", "yes"}, {"appIds", "Flickory"},
        {"firstName", 5}, {"lastConnection", Value::object({{"at", 1}})}}));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->id(), "12");
    EXPECT_FALSE(user->hasVip());
    EXPECT_TRUE(user->profile()->apps().empty());
    EXPECT_EQ(user->profile()->firstName(), "5");
    // One line for "vip" and one for "appIds". The two records without an id and the converted
    // members are passed over silently.
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(UserServiceTest, TheSignedInPlayersObjectUpdatesTheRecordInstead)
{
    // The me record is made first and then named as the signed-in one; from then on a user record
    // with that id takes the account service's route.
    Brim::accountService().processMeData(Value::object({{"userId", "me1"}}));
    Brim::setMeID(std::string("me1"));
    auto result = users().processUserData(Value::object({{"id", "me1"}, {"firstName", "Ann"}}));
    EXPECT_EQ(result, Brim::me());
    // No second model under the same id: the update went to the BrimMe alone.
    EXPECT_EQ(Store::instance().getModel<BrimUser>("me1"), nullptr);
    EXPECT_EQ(Brim::me()->profile()->firstName(), "Ann");
    EXPECT_EQ(Brim::me()->profile()->user(), Brim::me());
}

TEST_F(UserServiceTest, RealTimeUserMessagesReachTheUserProcessing)
{
    // The key "user" selects the processor that UserService registers in its constructor, so this
    // covers the registration as well as the processing.
    RealTimeService::instance()._processRealTimeData(
        Value::object({{"user", Value::object({{"userId", "u9"}, {"lastName", "Lee"}})}}));
    auto user = users().getCachedUserById("u9");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->profile()->lastName(), "Lee");
}

TEST_F(UserServiceTest, IdsThatNameNoPlatformUserAreNotFetched)
{
    EXPECT_EQ(failureOf(users().getUser("pending_123")), "Temp User");
    EXPECT_EQ(failureOf(users().getUser("x-pending_1")), "Temp User");
    EXPECT_EQ(failureOf(users().getUser("")), "INVALID_USER_ID");
    // "/", "?" and "=" become %2F, %3F and %3D while the dots stay, so the whole id remains one
    // path segment and "get" is still the last one.
    EXPECT_EQ(UserService::userPath("../client/init?x=1", "get"), "/user/..%2Fclient%2Finit%3Fx%3D1/get");
}

TEST_F(UserServiceTest, AppEntriesBecomeApps)
{
    AppService& apps = AppService::instance();
    EXPECT_EQ(apps.getCachedApp("Grandwell"), nullptr);
    Value entry = Value::object({{"id", "Flickory"}, {"appName", "Flickory"}, {"iconUrl", "https://i/f.png"},
        {"nbPendingEvents", 3}, {"host", "flickory.example:8443"}, {"openUrls", list({"flickory://", "fl://"})}});
    auto app = apps.processAppData(entry);
    ASSERT_NE(app, nullptr);
    // As with users, "id" is copied into the record under the name the service reads, here
    // "appId".
    EXPECT_EQ(entry.get("appId").toString(), "Flickory");
    EXPECT_EQ(app->numPendingEvents(), 3u);
    EXPECT_EQ(app->host(), "flickory.example:8443");

    // A bare entry keeps what the full one set; open URLs are only added.
    apps.processAppData(Value::object({{"appId", "Flickory"}, {"openUrls", list({"other://"})}}));
    EXPECT_EQ(app->displayName(), "Flickory");
    // Two URLs from the full entry plus one from the bare entry make three.
    EXPECT_EQ(app->_openURLs->length(), 3u);
    EXPECT_EQ(apps.processAppData(Value::object({{"appName", "x"}})), nullptr);
    // The entry with only an "appName" gave null and filed nothing, so "Flickory" is still the
    // sole app.
    EXPECT_EQ(apps.getCachedApps().size(), 1u);

    BrimLogCapture logs;
    // Each text breaks the host rule in its own way: a path and query, a scheme, a space, a port
    // above 65535, and nothing at all. Each one is refused with a single log line and the earlier
    // host stays, hence five lines.
    for (const char* host : {"evil.example/steal?", "https://evil.example", "a b", "host:99999", ""}) {
        apps.processAppData(Value::object({{"appId", "Flickory"}, {"host", host}}));
        EXPECT_EQ(app->host(), "flickory.example:8443") << host;
    }
    EXPECT_EQ(logs.lines().size(), 5u);
    // The port is optional: an address with one and a name without one both pass.
    EXPECT_TRUE(AppService::isHostWithPort("127.0.0.1:41235"));
    EXPECT_TRUE(AppService::isHostWithPort("apps.brimble.example"));
}

TEST_F(UserServiceTest, SocialNetworkProfilesAreFreshForExactlyOneDay)
{
    FacebookService& profiles = Brim::facebookService();
    auto first = profiles.getFacebookProfile("42");
    // The fake keeps each request with its callback as the second part of the pair, so the size
    // counts the fetches made and calling `second` plays the answer.
    ASSERT_EQ(facebook->userInfo.size(), 1u);
    Value answer = Value::object({{"id", "42"}, {"first_name", "Ann"}, {"gender", "f"}});
    facebook->userInfo[0].second(answer);
    EXPECT_EQ(answer.get("facebookId").toString(), "42");
    std::shared_ptr<BrimFacebookProfile> profile;
    first->onSuccess([&](const std::shared_ptr<BrimFacebookProfile>& p) { profile = p; });
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->firstName(), "Ann");

    // 86400000 ms is 24 × 60 × 60 × 1000, exactly one day. At that age the profile still counts as
    // fresh and the future is complete without a new fetch; one millisecond more makes it stale.
    loop.advance(86400000);
    EXPECT_TRUE(profiles.getFacebookProfile("42")->isComplete());
    EXPECT_EQ(facebook->userInfo.size(), 1u);
    loop.advance(1);
    auto stale = profiles.getFacebookProfile("42");
    ASSERT_EQ(facebook->userInfo.size(), 2u);
    facebook->userInfo[1].second(Value::object({{"id", "42"}, {"gender", ""}}));
    EXPECT_EQ(profile->gender(), "") << "an empty text overwrites";

    // A profile never fetched is fetched; an answer without an id gives null.
    profiles.processFacebookProfileData(Value::object({{"facebookId", "43"}}));
    auto unfetched = profiles.getFacebookProfile("43");
    ASSERT_EQ(facebook->userInfo.size(), 3u);
    // An answer without an id still completes the future successfully, with a null profile, so
    // callers have to check the value and not only wait for an error.
    facebook->userInfo[2].second(Value::object({{"error", "nope"}}));
    bool gotNull = false;
    unfetched->onSuccess([&](const std::shared_ptr<BrimFacebookProfile>& p) { gotNull = p == nullptr; });
    EXPECT_TRUE(gotNull);
}

} // namespace brim
