// A new player's account, end to end against the local platform server: the records it makes,
// the files a later start reads, the account changes and their refusals.

#include "brimsdk/core/BrimEditableProfile.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "runtime/json/JSON.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/LoginTestLibrary.h"

#include <set>

namespace brim {

namespace {

using brimble::testing::DevServer;
using rt::Value;

class AccountsJourney : public testing::LoginTestLibrary {
protected:
    AccountsJourney()
    {
        deviceIds->idfv = "journey-vendor-id";
        configure();
    }

    void closeLibrary() { testing::closeLibrary(loop); }
    template<typename F> bool succeeded(const F& future)
    {
        bool ok = false;
        future->onSuccess([&] { ok = true; });
        return ok;
    }
    AccountService& accounts() { return Brim::accountService(); }
};

} // namespace

TEST_F(AccountsJourney, ANewPlayersAccountFromItsFirstFetchToItsChanges)
{
    Value account = seed(R"({"username":"journey_ann","firstName":"Ann","lastName":"Lee"})");
    Value other = seed(R"({"username":"journey_bob","firstName":"Bob"})");
    const std::string id = account.get("userId").toString();
    const std::string token = account.get("authToken").toString();
    const std::string email = "ann." + id + "@journey.org";

    // Signed in with the account's token (as the login would), its own record comes from the server.
    accounts().processMeData(Value::object({{"userId", Value(id)}, {"authToken", Value(token)}}));
    Brim::setMeID(id);
    auto first = accounts().getMe();
    ASSERT_TRUE(settle(first));
    ASSERT_TRUE(succeeded(first)) << errorOf(first);
    EXPECT_EQ(Brim::me()->profile()->displayName(), "Ann Lee");
    EXPECT_TRUE(Brim::me()->account()->canEditUserName());

    // A fresh library on the same storage starts from the files.
    closeLibrary();
    configure();
    ASSERT_NE(Brim::me(), nullptr);
    EXPECT_EQ(Brim::me()->id(), id);
    EXPECT_EQ(Brim::authToken(), token);
    auto again = accounts().getMe();
    ASSERT_TRUE(settle(again));
    ASSERT_TRUE(succeeded(again)) << errorOf(again);

    BrimEditableProfile edit(Brim::me());
    edit.setFirstName(std::string("Annie"));
    EXPECT_TRUE(edit.setUserName("journey_annie"));
    auto updated = accounts().updateMeProfile(edit);
    ASSERT_TRUE(settle(updated));
    ASSERT_TRUE(succeeded(updated)) << errorOf(updated);
    EXPECT_EQ(Brim::me()->profile()->firstName(), "Annie");
    EXPECT_EQ(Brim::me()->profile()->userName(), "journey_annie");

    auto refused = accounts().updatePassword("s3cret");
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "REQUIRE_VERIFIED_EMAIL");

    auto paired = accounts().pairEmail(email);
    ASSERT_TRUE(settle(paired));
    ASSERT_TRUE(succeeded(paired)) << errorOf(paired);
    auto reminders = accounts().getCachedReminders();
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0]->content(), email);
    EXPECT_EQ(reminders[0]->type(), "email");

    // The player follows the link of the confirmation mail.
    server.control("POST", "/users/email/confirm", R"({"userId":")" + id + R"(","email":")" + email + R"("})");
    Brim::initialize()->complete(Value::null());
    auto confirmed = accounts().getMe();
    ASSERT_TRUE(settle(confirmed));
    ASSERT_TRUE(succeeded(confirmed)) << errorOf(confirmed);
    EXPECT_TRUE(accounts().getCachedReminders().empty());
    ASSERT_EQ(Brim::me()->account()->emails()->length(), 1u);

    auto accepted = accounts().updatePassword("s3cret");
    ASSERT_TRUE(settle(accepted));
    EXPECT_TRUE(succeeded(accepted)) << errorOf(accepted);

    auto users = Brim::userService().getUsers(Value::array({Value(id), other.get("userId"), Value("no-such-user")}));
    ASSERT_TRUE(settle(users));
    std::set<std::string> ids;
    users->onSuccess([&](const UserService::UserList& list) {
        for (const auto& u : list)
            ids.insert(u->id());
    });
    EXPECT_EQ(ids, (std::set<std::string> {id, other.get("userId").toString()}));
    EXPECT_EQ(Brim::userService().getCachedUserById(other.get("userId").toString())->profile()->shortName(), "Bob");

    // What the server saw, in order, with the credentials masked.
    std::vector<std::string> paths;
    for (const auto& entry : server.log(mark, "platform")) {
        // The tracking batches go out on their own schedule.
        if (entry.path == "/api/tracking/event/batch")
            continue;
        paths.push_back(entry.path);
        EXPECT_EQ(entry.field("authToken"), DevServer::masked(token));
        if (auto hash = entry.field("newPasswordHash")) {
            EXPECT_EQ(*hash, DevServer::masked(Brim::passwordUtils().hash("s3cret")));
            EXPECT_EQ(entry.json.find("s3cret"), std::string::npos);
        }
        EXPECT_EQ(entry.json.find(token), std::string::npos);
    }
    const std::string me = "/api/user/" + id;
    EXPECT_EQ(paths,
        (std::vector<std::string> {me + "/get", me + "/get", me + "/update", "/api/user/account/password/update",
            "/api/user/account/pairing/add", me + "/get", "/api/user/account/password/update", "/api/user/get"}));
}

TEST_F(AccountsJourney, TheServerRefusesWhatItMust)
{
    Value account = seed(R"({"username":"journey_carl","canEditUsername":false})");
    seed(R"({"username":"journey_dora","emails":["dora@journey.org"]})");
    const std::string id = account.get("userId").toString();
    accounts().processMeData(
        Value::object({{"userId", Value(id)}, {"authToken", account.get("authToken")}, {"username", "journey_carl"}}));
    Brim::setMeID(id);

    // The client would not send it (the account may not change its name); the server refuses it too.
    BrimEditableProfile edit(Brim::me());
    edit._editedData.set("username", Value("journey_carl2"));
    auto locked = accounts().updateMeProfile(edit);
    auto taken = accounts().validateUsernameAndCheckAvailability("journey_dora");
    auto emailTaken = accounts().validateEmail("dora@journey.org", true);
    auto linked = accounts().pairEmail("dora@journey.org");
    auto unknown = Brim::userService().getUser("no-such-user");
    ASSERT_TRUE(settle(locked));
    ASSERT_TRUE(settle(taken));
    ASSERT_TRUE(settle(emailTaken));
    ASSERT_TRUE(settle(linked));
    ASSERT_TRUE(settle(unknown));
    EXPECT_EQ(errorOf(locked), "USERNAME_LOCKED");
    EXPECT_EQ(errorOf(taken), "ALREADY_TAKEN");
    EXPECT_EQ(errorOf(emailTaken), "ALREADY_TAKEN");
    EXPECT_EQ(errorOf(linked), "LINKED_TO_ANOTHER_ACCOUNT");
    EXPECT_EQ(errorOf(unknown), "USER_NOT_FOUND");

    // An unknown token is refused.
    accounts().processMeData(Value::object({{"userId", Value(id)}, {"authToken", "not-a-token"}}));
    auto stranger = accounts().getMe();
    ASSERT_TRUE(settle(stranger));
    EXPECT_EQ(errorOf(stranger), "AUTHENTICATION_FAILED");
}

TEST_F(AccountsJourney, SocialNetworkPairingLinksTheIdAndKeepsItWhenTheUserDataHasNone)
{
    Value account = seed(R"({"username":"journey_eve"})");
    const std::string id = account.get("userId").toString();
    server.control("POST", "/facebook/tokens", R"({"fbToken":"fb-access-1","facebookId":"fb-777"})");
    accounts().processMeData(Value::object({{"userId", Value(id)}, {"authToken", account.get("authToken")}}));
    Brim::setMeID(id);

    auto cancelled = accounts().pairFacebook();
    facebook->pendingCancel();
    EXPECT_EQ(errorOf(cancelled), "CANCELLED_BY_USER");

    auto paired = accounts().pairFacebook();
    facebook->accessToken = "fb-access-1";
    facebook->pendingSuccess();
    ASSERT_EQ(facebook->myUserInfo.size(), 1u);
    facebook->myUserInfo[0](Value::object({{"id", "fb-777"}, {"name", "Eve"}}));
    ASSERT_TRUE(settle(paired));
    ASSERT_TRUE(succeeded(paired)) << errorOf(paired);
    EXPECT_EQ(Brim::me()->profile()->facebookID(), "fb-777");
    auto sent = server.log(mark, "platform", "/api/user/account/pairing/add");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("fbToken"), DevServer::masked("fb-access-1"));

    // User data without an id leaves the profile's social-network id as it was.
    auto again = accounts().pairFacebook();
    facebook->pendingSuccess();
    facebook->myUserInfo[1](Value::object({{"error", "no id"}}));
    ASSERT_TRUE(settle(again));
    ASSERT_TRUE(succeeded(again)) << errorOf(again);
    EXPECT_EQ(Brim::me()->profile()->facebookID(), "fb-777");

    facebook->accessToken = "fb-unknown";
    auto refused = accounts().pairFacebook();
    facebook->pendingSuccess();
    facebook->myUserInfo[2](Value::object({{"id", "fb-1"}}));
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "INVALID_FB_TOKEN");
    EXPECT_EQ(Brim::me()->profile()->facebookID(), "fb-777");
}

TEST_F(AccountsJourney, LoginJourneyOfANewPlayerFromSignUpToAFreshStart)
{
    LoginService& login = Brim::loginService();
    const std::string email = "journey." + std::to_string(mark) + "@login.org";
    std::vector<std::string> tokens;
    auto step = [&](const auto& future) {
        EXPECT_TRUE(settle(future));
        loop.advance(1000); // each step in a second of its own, so that equal events can be told apart
    };

    // Signs up with an address alone; the address waits for its confirmation.
    auto created = login.createUserWithEmail(email);
    step(created);
    ASSERT_TRUE(succeeded(created)) << errorOf(created);
    const std::string id = Brim::me()->id();
    tokens.push_back(*Brim::authToken());

    server.control("POST", "/users/email/confirm", R"({"userId":")" + id + R"(","email":")" + email + R"("})");
    auto password = accounts().updatePassword("s3cret");
    step(password);
    ASSERT_TRUE(succeeded(password)) << errorOf(password);

    auto out = login.logOut();
    EXPECT_EQ(Brim::me(), nullptr);
    step(out);
    ASSERT_TRUE(succeeded(out)) << errorOf(out);

    // The device remembers the account.
    auto potential = login.getPotentialAccounts();
    step(potential);
    ASSERT_TRUE(succeeded(potential)) << errorOf(potential);
    auto held = login.getCachedPotentialAccounts();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->id(), id);
    EXPECT_EQ(held[0]->email(), email);
    EXPECT_FALSE(held[0]->canLoginWithSSO()) << "the device's list carries no token";

    auto wrong = login.logInWithEmail(email, "s3cre7");
    step(wrong);
    EXPECT_EQ(errorOf(wrong), "INVALID_PASSWORD");
    EXPECT_EQ(Brim::me(), nullptr);
    auto right = login.logInWithEmail(email, "s3cret");
    step(right);
    ASSERT_TRUE(succeeded(right)) << errorOf(right);
    EXPECT_EQ(Brim::me()->id(), id);
    tokens.push_back(*Brim::authToken());

    auto init = Brim::clientInit(Value::array({"users", "pendingReminders"}));
    step(init);
    ASSERT_TRUE(succeeded(init)) << errorOf(init);
    EXPECT_TRUE(Brim::initialize()->isComplete());

    // A fresh library on the same storage: still signed in, with the login's token.
    closeLibrary();
    configure();
    ASSERT_NE(Brim::me(), nullptr);
    EXPECT_EQ(Brim::me()->id(), id);
    EXPECT_EQ(Brim::authToken(), tokens.back());

    std::vector<std::string> paths;
    std::vector<std::string> events;
    for (const auto& entry : server.log(mark, "platform")) {
        for (const auto& token : tokens)
            EXPECT_EQ(entry.json.find(token), std::string::npos) << entry.path;
        EXPECT_EQ(entry.json.find("s3cret"), std::string::npos) << entry.path;
        if (entry.path != "/api/tracking/event/batch") {
            paths.push_back(entry.path);
            continue;
        }
        Value list = rt::JSON::parse(entry.field("eventData").value_or("[]"));
        for (const auto& event : list.asArray()->items)
            events.push_back(rt::JSON::stringify(event));
    }
    EXPECT_EQ(paths,
        (std::vector<std::string> {"/api/user/account/create", "/api/user/account/password/update",
            "/api/user/account/logout", "/api/client/device/init", "/api/user/account/authenticate",
            "/api/user/account/authenticate", "/api/client/init"}));
    std::set<std::string> distinct(events.begin(), events.end());
    EXPECT_EQ(distinct.size(), events.size()) << "an event went out in two batches";
    bool attempted = false;
    for (const auto& event : events)
        attempted = attempted || event.find("loginAttempt") != std::string::npos;
    EXPECT_TRUE(attempted);
}

} // namespace brim
