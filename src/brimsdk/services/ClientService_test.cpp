// Client init and refresh: the reply handler on small replies, and the exchange with the local
// platform server.

#include "brimsdk/services/ClientService.h"

#include "brimsdk/constants/BrimSdkConstants.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/LoginTestLibrary.h"

#include <set>

namespace brim {
namespace {

using rt::Value;

// Each test works on a store and a signed-in user it sets up itself; the server, loop, seed and
// settle helpers come from the base fixture.
class ClientServiceTest : public testing::LoginTestLibrary {
protected:
    // Signs in without asking the server: the record is built from the two values and its id made
    // the current one. Calling it again with the same id but another token changes the token of
    // that user, which the session test relies on.
    void signIn(const std::string& id = "me-1", const std::string& token = "tok-me")
    {
        auto me
            = Brim::accountService().processMeData(Value::object({{"userId", Value(id)}, {"authToken", Value(token)}}));
        Brim::setMeID(me->id());
    }
    // Two contacts, a group and a reminder in the store.
    void holdSome()
    {
        Brim::duoService().processDuoData(Value::object({{"id", "c1"}, {"userId", "u1"}}));
        Brim::duoService().processDuoData(Value::object({{"id", "c2"}, {"userId", "u2"}}));
        Brim::groupService().processGroupData(Value::object({{"groupId", "g1"}}));
        Brim::accountService().processReminderData(Value::object({{"content", "r@x.org"}, {"type", "email"}}));
    }
    // A set makes the comparison independent of the order in which the store holds its models.
    template<typename T> static std::set<std::string> ids()
    {
        std::set<std::string> out;
        for (const auto& model : Store::instance().getModelsOfType(T::staticClassInfo()))
            out.insert(model->id());
        return out;
    }
    using Ids = std::set<std::string>;
};

TEST_F(ClientServiceTest, WhatARepliesKindsReplaceAddOrDelete)
{
    // `wipeOut` is the handler's second argument, true for an init and false for a refresh; the
    // three id sets are what the store must hold afterwards.
    struct Case {
        const char* name;
        const char* reply;
        bool wipeOut;
        Ids contacts;
        Ids groups;
        Ids reminders;
    };
    const Ids all {"c1", "c2"};
    const std::vector<Case> cases {
        {"init without contacts", R"({})", true, all, {"g1"}, {"r@x.org"}},
        {"init with no contacts", R"({"contacts":{}})", true, {}, {"g1"}, {"r@x.org"}},
        {"init with one contact", R"({"contacts":{"c3":{"userId":"u3"}}})", true, {"c3"}, {"g1"}, {"r@x.org"}},
        {"refresh with one contact", R"({"contacts":{"c3":{"userId":"u3"}}})", false, {"c1", "c2", "c3"}, {"g1"},
            {"r@x.org"}},
        {"init replacing groups and reminders",
            R"({"groups":{"g2":{"groupId":"g2"}},"pendingReminders":{"a":{"content":"n@x.org"}}})", true, all, {"g2"},
            {"n@x.org"}},
        {"delete a group", R"({"delete":{"group":{"g1":true}}})", false, all, {}, {"r@x.org"}},
        {"delete a contact", R"({"delete":{"contact":{"c2":1}}})", true, {"c1"}, {"g1"}, {"r@x.org"}},
        {"empty delete", R"({"delete":{}})", true, all, {"g1"}, {"r@x.org"}},
        {"contacts of the wrong form", R"({"contacts":["c9"],"users":"me"})", true, all, {"g1"}, {"r@x.org"}},
    };
    configure();
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each row, since the end of the loop body empties the three kinds.
        holdSome();
        Value reply = rt::JSON::parse(c.reply);
        EXPECT_EQ(Brim::client()._onSuccess(reply, c.wipeOut), reply);
        EXPECT_EQ(ids<BrimDuo>(), c.contacts);
        EXPECT_EQ(ids<BrimGroup>(), c.groups);
        EXPECT_EQ(ids<BrimReminder>(), c.reminders);
        // ids() returns a set of its own, so removing models from the store does not disturb this
        // loop.
        for (const auto& id : ids<BrimDuo>())
            Brim::duoService().deleteDuo(id);
        for (const auto& id : ids<BrimGroup>())
            Brim::groupService().deleteGroup(id);
        const Store::ModelList none;
        Store::instance().sync(BrimReminder::staticClassInfo(), &none);
    }
}

TEST_F(ClientServiceTest, AppsUsersAndTheSessionParameters)
{
    configure();
    signIn();
    // Real time is switched off before the reply brings its "channel", of which only the kept
    // subscribe key is checked below.
    Brim::realTime().setEnabled(false);
    std::vector<Value> loaded;
    Brim::dataLoaded()->add([&](const Value& data) { loaded.push_back(data); });
    int counts = 0;
    Brim::duoService().updatedSuggestedContactsCount->add([&] { ++counts; });
    // The two app members disagree on purpose: the entry of Flickory says it is not available,
    // while "availableAppIds" lists it. The count comes as the text "7".
    Value reply = rt::JSON::parse(R"({"app":{"Flickory":{"availableToUser":false},"Ostrelle":{"id":"Ostrelle"}},
        "availableAppIds":["Flickory"],"users":{"u-2":{"username":"bob"}},"updateTime":"1700000000000",
        "channel":{"subscribeKey":"k","channels":["c"]},"suggestedContactsCount":"7","refreshRate":30000})");
    Brim::client()._onSuccess(reply, true);
    auto flickory = AppService::instance().getCachedApp("Flickory");
    ASSERT_NE(flickory, nullptr);
    // The list decides over the entry's own flag, and an app it does not name, such as Ostrelle,
    // is not available.
    EXPECT_TRUE(flickory->_availableToUser);
    EXPECT_FALSE(AppService::instance().getCachedApp("Ostrelle")->_availableToUser);
    // Grandwell is nowhere in the reply, yet its cached app carries the signed-in user's token.
    EXPECT_EQ(AppService::instance().getCachedApp("Grandwell")->authToken(), "tok-me");
    ASSERT_NE(Brim::userService().getCachedUserById("u-2"), nullptr);
    EXPECT_EQ(Brim::client().updateTime(), "1700000000000");
    EXPECT_EQ(Brim::realTime().subscribeKey(), "k");
    EXPECT_EQ(Brim::duoService().suggestedContactsCount(), 7);
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(Brim::client().refreshDelay(), 30000u);
    // The rate of 30000 is kept, but a rate alone does not start the timer.
    EXPECT_FALSE(Brim::client().refreshTimerRunning());
    ASSERT_EQ(loaded.size(), 1u);

    // The multi-game product's token follows the user even without apps; a list of apps that is
    // not a list is skipped.
    BrimLogCapture log;
    Brim::client()._onSuccess(rt::JSON::parse(R"({"app":{"Dappleby":{}},"availableAppIds":"Dappleby"})"), true);
    EXPECT_FALSE(AppService::instance().getCachedApp("Dappleby")->_availableToUser);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find("availableAppIds"), std::string::npos);
    signIn("me-1", "tok-new");
    Brim::client()._onSuccess(Value::newObject());
    EXPECT_EQ(AppService::instance().getCachedApp("Grandwell")->authToken(), "tok-new");

    // Nobody signed in: nothing happens, the value is null.
    Brim::setMeID(std::nullopt);
    EXPECT_TRUE(Brim::client()._onSuccess(rt::JSON::parse(R"({"contacts":{}})"), true).isNull());
    // Three replies were processed with a user signed in, so three values were loaded; the fourth
    // reply, which met no user, added none.
    EXPECT_EQ(loaded.size(), 3u);
}

TEST_F(ClientServiceTest, InitAndRefreshWithThePlatform)
{
    Value ann = seed(R"({"username":")" + unique("init_ann") + R"(","pendingEmails":["ann@init.org"]})");
    configure();
    signIn(ann.get("userId").toString(), ann.get("authToken").toString());
    // The mark limits later log queries to requests made after it, so the seeding above is not
    // counted.
    const int64_t since = server.logMark();

    BrimLogCapture log;
    // No reply has brought an update time yet, so this refresh only leaves a line in the log.
    Brim::client().refresh();
    EXPECT_NE(log.lines().at(0).find("requires receiving the updateTime"), std::string::npos);

    Value fields = Value::array({"users", "pendingReminders", "channel"});
    auto init = Brim::clientInit(fields, std::string("push-1"));
    ASSERT_TRUE(settle(init));
    ASSERT_EQ(errorOf(init), "(succeeded)");
    EXPECT_TRUE(Brim::initialize()->isComplete());
    auto sent = server.log(since, "platform", "/api/client/init");
    ASSERT_EQ(sent.size(), 1u);
    // The "app" at the end was added by the client; the test asked for three kinds.
    EXPECT_EQ(sent[0].field("fields"), R"(["users","pendingReminders","channel","app"])");
    EXPECT_EQ(sent[0].field("appBuildKind"), "desktop");
    EXPECT_TRUE(sent[0].field("deviceIds").has_value());
    EXPECT_TRUE(sent[0].field("timezoneOffset").has_value());
    EXPECT_EQ(ids<BrimReminder>(), Ids {"ann@init.org"});
    EXPECT_NE(AppService::instance().getCachedApp("Brimble"), nullptr);
    ASSERT_TRUE(Brim::client().updateTime());

    auto refreshed = server.logMark();
    // `const auto` takes a copy, although updateTime() returns a reference. A reference would
    // follow the new value and the wait below would never see a difference.
    const auto updateTime = Brim::client().updateTime();
    Brim::client().refresh();
    ASSERT_TRUE(loop->runUntil([&] { return Brim::client().updateTime() != updateTime; }));
    // The request carries the time held before the call, not the one its own answer brought.
    EXPECT_EQ(server.log(refreshed, "platform", "/api/client/refresh").at(0).field("latestUpdateTime"), updateTime);

    // An unknown token is the shared authentication failure.
    signIn("me-x", "not-a-token");
    auto refused = Brim::clientInit(Value::newArray());
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "AUTHENTICATION_FAILED");
}

TEST_F(ClientServiceTest, APlatformThatTricklesItsInitFailsItOnceTheBoundRunsOut)
{
    configure();
    signIn();
    // The server hands out the 200 characters of padding slowly, so the reply has begun but does
    // not finish in time.
    server.script(brimble::testing::trickling(
        "platform", "/api/client/init", R"({"padding":")" + std::string(200, 'x') + R"("})"));
    auto init = Brim::clientInit(Value::array({"users"}));
    double waited = brimble::testing::waitWhileTrickling(loop, [&] { return init->isComplete(); });
    ASSERT_TRUE(init->isComplete());
    EXPECT_EQ(errorOf(init), "REQUEST_TIMEOUT");
    // The call's own time limit applies to the whole exchange; 5000 ms are allowed on top of it
    // for the test's run.
    EXPECT_LE(waited, BrimSdkConstants::CALL_TIMEOUT_MS + 5000);
}

// The game never switches the periodic refresh on: an init reply's refresh rate is only kept. Once
// switched on, the next processed reply starts the timer, and each 15 s of loop time sends the
// last update time back and takes the answer in.
TEST_F(ClientServiceTest, ThePeriodicRefreshRunsOnTheLoopClockOnlyOnceSwitchedOn)
{
    Value bea = seed(R"({"username":")" + unique("refresh_bea") + R"("})");
    configure();
    signIn(bea.get("userId").toString(), bea.get("authToken").toString());
    auto refreshes = [&](int64_t since) { return server.log(since, "platform", "/api/client/refresh").size(); };
    // Advances the loop's clock, then runs the loop with a condition that never holds, so that due
    // timers and the requests they send get their turn before the counting.
    auto wait = [&](double ms) {
        loop.advance(ms);
        loop->runUntil([] { return false; }, 50);
    };

    auto init = Brim::clientInit(Value::array({"users"}));
    ASSERT_TRUE(settle(init));
    EXPECT_EQ(Brim::client().refreshDelay(), 15000u) << "the reply's rate";
    EXPECT_FALSE(Brim::client().refreshTimerRunning());
    auto mark = server.logMark();
    // 45000 ms would be three periods of 15000 ms if the timer ran.
    wait(45000);
    EXPECT_EQ(refreshes(mark), 0u) << "off, as the game leaves it";

    Brim::client().setClientRefresh(true, 15000);
    EXPECT_FALSE(Brim::client().refreshTimerRunning()) << "it starts with the next reply";
    init = Brim::clientInit(Value::array({"users"}));
    ASSERT_TRUE(settle(init));
    ASSERT_TRUE(Brim::client().refreshTimerRunning());
    // Copied before the tick, to be compared with what the tick sends.
    const auto sentTime = Brim::client().updateTime();
    mark = server.logMark();
    // The two waits pin the boundary: nothing at 14999 ms, one request when the clock reaches
    // 15000 ms.
    wait(14999);
    EXPECT_EQ(refreshes(mark), 0u);
    wait(1);
    // Waits for the answer as well as for the request: the changed update time shows that the
    // reply was taken in.
    ASSERT_TRUE(loop->runUntil([&] { return refreshes(mark) == 1 && Brim::client().updateTime() != sentTime; }));
    EXPECT_EQ(server.log(mark, "platform", "/api/client/refresh").at(0).field("latestUpdateTime"), sentTime);
    EXPECT_TRUE(Brim::client().refreshTimerRunning()) << "a tick does not stop it";
    // No init comes in between, so the second request can only come from the timer started before.
    wait(15000);
    ASSERT_TRUE(loop->runUntil([&] { return refreshes(mark) == 2; }));

    Brim::client().setClientRefresh(false, 15000);
    EXPECT_FALSE(Brim::client().refreshTimerRunning());
    mark = server.logMark();
    // Long enough for two more ticks, had the timer been left running.
    wait(30000);
    EXPECT_EQ(refreshes(mark), 0u);
}

// An address confirmed elsewhere reaches the account held here with the next init that asks for
// the users, as a pull-to-refresh or a return to the foreground does; nothing waits for a restart.
TEST_F(ClientServiceTest, AnAddressConfirmedElsewhereArrivesWithTheNextUsersInit)
{
    const std::string email = unique("confirm_cid") + "@mail.org";
    Value cid = seed(R"({"username":")" + unique("confirm_cid") + R"(","pendingEmails":[")" + email + R"("]})");
    configure();
    signIn(cid.get("userId").toString(), cid.get("authToken").toString());
    auto init = Brim::clientInit(Value::array({"appsActivity", "pendingReminders", "users", "contacts"}));
    ASSERT_TRUE(settle(init));
    ASSERT_TRUE(Brim::me()->account());
    // The list of addresses may be missing or empty while the address is still pending; both count
    // as 0.
    EXPECT_EQ(Brim::me()->account()->emails() ? Brim::me()->account()->emails()->length() : 0u, 0u);

    // Confirms the address on the server alone; the client is told nothing.
    server.control("POST", "/users/email/confirm",
        R"({"userId":")" + cid.get("userId").toString() + R"(","email":")" + email + R"("})");
    // "pendingReminders" is left out this time, so the confirmed address has to arrive through the
    // users.
    init = Brim::clientInit(Value::array({"appsActivity", "users", "contacts"}));
    ASSERT_TRUE(settle(init));
    ASSERT_TRUE(Brim::me()->account()->emails());
    ASSERT_EQ(Brim::me()->account()->emails()->length(), 1u);
    EXPECT_EQ(Brim::me()->account()->emails()->items[0].toString(), email);
}

TEST_F(ClientServiceTest, ALogoutStopsTheRefresh)
{
    configure();
    signIn();
    Brim::client().setClientRefresh(true, 15000);
    Brim::client()._onSuccess(Value::newObject());
    EXPECT_TRUE(Brim::client().refreshTimerRunning());
    // Only the signal is sent, without logOut() and its request, so it is the signal itself that
    // must stop the timer.
    Brim::loginService().loggedOut->dispatch();
    EXPECT_FALSE(Brim::client().refreshTimerRunning());
    // Takes back the setting as well, so that no later reply to this instance starts the timer
    // again.
    Brim::client().setClientRefresh(false, 15000);
}

} // namespace
} // namespace brim
