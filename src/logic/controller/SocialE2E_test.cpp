// The social controllers against the local game server, as a new player meets them: a chat
// message that passes and one the server holds back, the head-to-head stats, the badges, a
// profile opened for editing (fetched once, then from the cache) and a report; with the platform
// server, the chat's redraws and its leaving, a shared song, the unblock step and the shares into
// the messaging app.
#include "app/startup/BrimbleStartupLoader.h"
#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/ContactListElement.h"
#include "logic/vo/ProfileDetails.h"
#include "logic/vo/WeeklyStats.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/Pairing.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Keeps what the profile editor and the stats screen were given.
class SocialScreens : public testing::RecordingScreenManager {
public:
    void showEditProfileScreen(const std::shared_ptr<ProfileDetails>& details, const std::shared_ptr<User>& user,
        const std::shared_ptr<brim::BrimMe>& me) override
    {
        // The base class still notes the call; the pointer is kept besides, so a test can tell by
        // identity whether two openings got the same details.
        RecordingScreenManager::showEditProfileScreen(details, user, me);
        edited.push_back(details);
    }
    void updateStatsScreen(const std::vector<WeeklyStats>& stats) override
    {
        RecordingScreenManager::updateStatsScreen(stats);
        this->stats.push_back(stats);
    }
    // The picker of chats and contacts, whose selection the test dispatches, and the share
    // message popups it opened, which the test answers.
    std::shared_ptr<SelectionSignal> showSelectMultipleChatFriends() override
    {
        // Hands out whatever signal `picker` holds at the time of the call, so a test that wants a
        // fresh one must replace it before the share starts.
        RecordingScreenManager::showSelectMultipleChatFriends();
        return picker;
    }
    FuturePtr showShareVuriVirup(const std::shared_ptr<Song>& song) override
    {
        RecordingScreenManager::showShareVuriVirup(song);
        // One pending future per popup, in the order they opened. Completing it stands for the
        // player sending the typed message.
        shareMessages.push_back(TriggerFuture<rt::Value>::create());
        return shareMessages.back();
    }
    FuturePtr toast(const std::string& text, const std::string& type) override
    {
        RecordingScreenManager::toast(text, type);
        // The type is folded into the text so that one string comparison covers both: "Failed"
        // with type "warn" is kept as "Failed (warn)", and an empty type leaves "Failed".
        toasts.push_back(type.empty() ? text : text + " (" + type + ")");
        return Future<rt::Value>::create();
    }
    std::vector<std::shared_ptr<ProfileDetails>> edited;
    std::vector<std::vector<WeeklyStats>> stats;
    std::shared_ptr<SelectionSignal> picker {std::make_shared<SelectionSignal>()};
    std::vector<std::shared_ptr<TriggerFuture<rt::Value>>> shareMessages;
    std::vector<std::string> toasts;
};

// Signs two new players in against the shared local server and leaves the second one as the player
// whose controllers run in this process. The opponent exists only as an account: its state is set
// up through the server's control calls. A test starts a controller call, runs the loop until the
// requests in flight are answered, then looks at the server's log, the recorded screens or the
// console lines.
class social_e2e : public ::testing::Test {
protected:
    // With `platform`, the platform library talks to the local platform server; else to nobody.
    explicit social_e2e(bool platform = false)
        : server(testing::DevServer::shared())
    {
        // Console lines are collected because, with the platform offline, a passed message and a
        // refused one both end in the same error call on the screens; the logged line tells them
        // apart.
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        User::resetForTesting();
        if (platform) {
            rt::URLRequestDefaults::setCAFile(server.caFile());
            // The override is in place before `config` runs, and the loop turns until the
            // configuration has ended, so the sign-ins below find a finished set-up.
            brim::BrimSdkConfig::setServerOverride(server.url("platform"));
            auto configured = brim::Brim::config("Brimble", "desktop", "1.0.0", "prod",
                // The client init of a chat opened again tells the device and its ids.
                std::make_shared<brim::BrimANEManager>(std::make_shared<brim::testing::FakeDeviceUtil>(), nullptr,
                    std::make_shared<brim::testing::FakeDeviceIdProvider>()),
                {}, false, false);
            EXPECT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        } else {
            brim::testing::configureOffline(loop.loop());
        }
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        // The version answer is handed over directly instead of being fetched. It carries the game
        // server's address, so it has to come before the first sign-in, which uses the same call
        // manager.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        game.sessionProxy = std::make_shared<SessionProxy>();
        game.sessionProxy->setUser(game.user);
        game.screens = screens;
        static int n = 0;
        // The server is shared, so names must not repeat: the process id separates parallel runs
        // and the counter the fixtures of one run. Process 4321 signs in `social_other_4321_1`
        // first and `social_other_4321_2` in its next test.
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++n);
        opponentId = signIn("social_other_" + tag);
        opponentPlatformId = platformId;
        myId = signIn("social_me_" + tag);
    }
    ~social_e2e() override
    {
        // Answers still on their way can call into the controllers, which are members and live
        // until this body ends; waiting here keeps them from arriving during the destruction.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        brim::testing::settleAndReset(loop.loop());
    }

    // A new platform account and its game player, signed in; the last one signed in plays.
    std::string signIn(const std::string& username)
    {
        const auto account = testing::signInAccount(server, *game.serverCalls, username, wait());
        platformId = account.platformId;
        platformToken = account.platformToken;
        // The one user object is rewritten for each sign-in. After the opponent's turn the
        // player's id and token replace the opponent's, so later calls are the player's.
        game.userId = account.gameId;
        game.user->setUserId(account.gameId);
        game.user->setServerToken(account.gameToken);
        return account.gameId;
    }
    testing::Wait wait()
    {
        return [this](const std::function<bool()>& done) { return loop->runUntil(done); };
    }
    // Until the game server and the platform answered (a first message looks the opponent's
    // contact up on the platform once the game server took it).
    void settle()
    {
        // Both lists are tested in one condition: a game server answer can start a platform
        // request, and waiting for the game server's list alone would stop before that request is
        // answered.
        EXPECT_TRUE(loop->runUntil(
            [] { return ServerCall::CURRENT_CALLS().empty() && brim::BrimServerRequest::currentCalls().empty(); }));
    }
    // The pairing with the opponent as the player's start-up data lists it.
    std::shared_ptr<PvPStatus> pairing()
    {
        return testing::pairingFromUserData(*game.serverCalls, myId, opponentId, wait());
    }
    std::size_t count(const std::vector<std::string>& lines, const std::string& part) const
    {
        return std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // Declared first and so destroyed last: the controllers and the game below are gone before the
    // loop is.
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    std::vector<std::string> logged;
    testing::FakeGame game;
    // Signs each game server call with the player's token.
    SessionController sessionController;
    std::shared_ptr<SocialScreens> screens {std::make_shared<SocialScreens>()};
    ProfileProxy profilesCache;
    ChatController chat;
    ProfileController profiles;
    AchievementController achievements;
    std::string opponentId;
    std::string myId;
    // The platform account of the last one signed in, and the opponent's.
    std::string platformId;
    std::string platformToken;
    std::string opponentPlatformId;
};

// The same with the platform library signed in as the player against the local platform server,
// where the two players are contacts: the chat's messages and what the game server lets pass live
// there.
class social_e2e_platform : public social_e2e {
protected:
    // Without `asContacts`, the two have never talked on the platform.
    explicit social_e2e_platform(bool asContacts = true)
        : social_e2e(true)
    {
        brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", platformId}, {"authToken", platformToken}}));
        brim::Brim::setMeID(platformId);
        if (asContacts) {
            rt::Value made = rt::JSON::parse(server.control(
                "POST", "/contacts", R"({"users":[")" + platformId + R"(",")" + opponentPlatformId + R"("]})"));
            contactId = made.get("contactId").toString();
        }
        // Fetched after the contact is made on the server, so that the cached list already holds
        // the opponent when a test starts.
        auto contacts = brim::Brim::duoService().getDuos(true, false);
        EXPECT_TRUE(loop->runUntil([&] { return contacts->isComplete(); }));
        server.control("POST", "/game/challenges",
            R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","state":"completed"})");
        pvp = pairing();
        // A missing pairing is left as null here, because a fatal assertion cannot be used in a
        // constructor; tests that need it begin with `ASSERT_TRUE(pvp)`.
        if (pvp)
            game.sessionProxy->setPvpStatusArray(SessionProxy::PvPStatusList {pvp});
    }
    ~social_e2e_platform() override
    {
        // The open chat's real-time channel goes with it.
        chat.leaveChat(opponentPlatformId);
        // This body runs before the base destructor, so platform requests, including any that
        // leaving the chat starts, are waited for first and the game server's calls after them.
        loop->runUntil([] { return brim::BrimServerRequest::currentCalls().empty(); });
    }
    // Where each of the paths first shows in the servers' log after `mark`, in one order.
    int64_t seqOf(int64_t mark, const std::string& service, const std::string& suffix)
    {
        for (const auto& entry : server.log(mark, service)) {
            if (entry.path.ends_with(suffix))
                return entry.seq;
        }
        // No match gives -1, which the tests rule out with a check above 0 before they compare two
        // positions; otherwise a call that never happened would count as the earliest.
        return -1;
    }
    std::size_t platformSends(int64_t mark) { return platformCalls(mark, "/message/send").size(); }
    std::vector<testing::LoggedRequest> platformCalls(int64_t mark, const std::string& suffix)
    {
        std::vector<testing::LoggedRequest> calls;
        for (const auto& entry : server.log(mark, "platform"))
            if (entry.path.ends_with(suffix))
                calls.push_back(entry);
        return calls;
    }
    bool settlePlatform()
    {
        // The same condition as `settle`, but the result is returned, so that a test can stop when
        // the answers did not come.
        return loop->runUntil(
            [] { return ServerCall::CURRENT_CALLS().empty() && brim::BrimServerRequest::currentCalls().empty(); });
    }

    PvPController pvpController;
    std::string contactId;
    std::shared_ptr<PvPStatus> pvp;
};

// Three messages are sent with the platform offline. The first passes the game server and stops at
// the platform step, the second is refused during the wait, and the third passes because the
// opponent has become VIP. The count of the platform step's log line therefore goes 1, 1, 2.
TEST_F(social_e2e, AMessagePassesTheServerThenTheWaitHoldsTheNextBackUntilTheOpponentIsVip)
{
    server.control("POST", "/game/challenges",
        R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","state":"completed"})");
    server.control("POST", "/game/chat-status",
        R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","interval":3600})");
    auto pvp = pairing();
    ASSERT_TRUE(pvp);
    const int64_t mark = server.logMark();
    // Past the game server, a message goes to the opponent's platform chat, which this player
    // cannot reach here (no platform): that step says so in the log, and only for a message the
    // server let pass.
    const std::string platformStep = "the opponent's chat is not known";

    chat.sendMessage(pvp, "first words", "dailyFreeMessage");
    settle();
    EXPECT_EQ(count(logged, platformStep), 1u);
    chat.sendMessage(pvp, "too soon", "dailyFreeMessage");
    settle();
    EXPECT_EQ(count(logged, platformStep), 1u) << "\"Refused\": nothing goes further";
    // Two error calls for two messages, each for its own reason: the first found no platform chat,
    // the second was refused.
    EXPECT_EQ(count(screens->calls, "showSendMessageError"), 2u);

    server.control("POST", "/game/players/" + opponentId, R"({"vipEndDate":4102444800})");
    chat.sendMessage(pvp, "vip talk", "unlimitedMessage");
    settle();
    EXPECT_EQ(count(logged, platformStep), 2u) << "a VIP opponent lifts the wait";

    auto sends = server.log(mark, "game", "/chat/send");
    // Three requests, the refused one among them: it is the server that holds a message back, not
    // the client.
    ASSERT_EQ(sends.size(), 3u);
    EXPECT_EQ(sends[0].field("message").value_or(""), "first words");
    EXPECT_EQ(sends[0].field("opponentId").value_or(""), opponentId);
    EXPECT_EQ(chat.messagesSentCount, 0) << "no message reached the platform chat";
}

TEST_F(social_e2e, TheStatsAndTheBadgesComeFromTheServer)
{
    server.control("POST", "/game/challenges",
        R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","state":"completed"})");
    server.control("POST", "/game/achievements", R"({"userId":")" + myId + R"(","progress":{"quizzer":12}})");
    auto pvp = pairing();
    ASSERT_TRUE(pvp);

    chat.getStats(pvp);
    settle();
    ASSERT_EQ(screens->stats.size(), 1u);
    EXPECT_GE(screens->stats[0].size(), 1u) << "this week at least";

    rt::Value badges;
    achievements.getAchievementsProgress([&](const rt::Value& list) { badges = list; });
    settle();
    // If the callback has not run, `badges` is still unset; the array check catches that before
    // the items are read.
    ASSERT_TRUE(badges.isArray());
    ASSERT_EQ(badges.asArray()->length(), 1u);
    EXPECT_EQ(badges.asArray()->items[0].get("progress").toInt32(), 12);
    EXPECT_EQ(badges.asArray()->items[0].get("rank").toInt32(), 2);
}

TEST_F(social_e2e, TheEditorGetsFetchedDetailsOnceThenTheCachedOnesAndAReportIsSentOnce)
{
    // The report further down goes by this social id, so the opponent is given one first.
    server.control("POST", "/game/players/" + opponentId, R"({"fuid":"fb-social-other"})");
    const int64_t mark = server.logMark();

    profiles.editProfile(opponentId);
    EXPECT_TRUE(screens->edited.empty()) << "the editor waits for the details";
    settle();
    loop.runUntilIdle();
    ASSERT_EQ(screens->edited.size(), 1u);
    ASSERT_TRUE(screens->edited[0]);
    EXPECT_EQ(screens->edited[0]->getId().value_or(""), opponentId);
    profiles.editProfile(opponentId);
    // No `settle` before this check: with cached details the editor opens within the call itself.
    ASSERT_EQ(screens->edited.size(), 2u);
    EXPECT_EQ(screens->edited[1], screens->edited[0]) << "the second open takes the cached details";
    EXPECT_EQ(server.log(mark, "game", "/user/profile/details/").size(), 1u);

    bool reported = false;
    profiles.reportProfile(std::string("fb-social-other"))->onSuccess([&](const rt::Value&) { reported = true; });
    settle();
    loop.runUntilIdle();
    EXPECT_TRUE(reported);
    auto reports = server.log(mark, "game", "/user/profile/report/");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field("fbId").value_or(""), "fb-social-other");
}

TEST_F(social_e2e_platform, TheGameServersChatInfoComesBeforeThePlatformsMessages)
{
    ASSERT_TRUE(pvp);
    ASSERT_EQ(pvp->getOpponentBrimId().value_or(""), opponentPlatformId);
    // The message is put on the server after the fixture loaded the contacts, so opening the chat
    // has to fetch it.
    server.control("POST", "/chat/messages",
        R"({"contactId":")" + contactId + R"(","fromUserId":")" + opponentPlatformId
            + R"(","sentAtMs":1766800000000,"data":"hello there"})");
    const int64_t mark = server.logMark();

    chat.showChat(opponentId);
    EXPECT_TRUE(settlePlatform());
    loop.runUntilIdle();
    const int64_t info = seqOf(mark, "game", "/chat/get");
    const int64_t messages = seqOf(mark, "platform", "/contact/id/" + contactId + "/message/get");
    ASSERT_GT(info, 0) << "no \"chat/get\" reached the game server";
    ASSERT_GT(messages, 0) << "the platform's messages were not fetched";
    EXPECT_LT(info, messages) << "the meeting context comes first, then the messages";
    auto user = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    ASSERT_TRUE(user && user->chat());
    ASSERT_FALSE(user->chat()->messages().empty());
    EXPECT_EQ(user->chat()->messages().back()->data().toString(), "hello there");
}

TEST_F(social_e2e_platform, APassedMessageGoesOnToThePlatformChatAndAHeldOneDoesNot)
{
    ASSERT_TRUE(pvp);
    server.control("POST", "/game/chat-status",
        R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","interval":3600})");
    const int64_t mark = server.logMark();

    chat.sendMessage(pvp, "first words", "dailyFreeMessage");
    EXPECT_TRUE(settlePlatform());
    const int64_t passed = seqOf(mark, "game", "/chat/send");
    const int64_t sent = seqOf(mark, "platform", "/contact/id/" + contactId + "/message/send");
    ASSERT_GT(passed, 0);
    ASSERT_GT(sent, 0) << "an \"Ok\" message was not sent on the platform";
    EXPECT_LT(passed, sent);
    EXPECT_EQ(platformSends(mark), 1u);
    EXPECT_EQ(chat.messagesSentCount, 1);

    // A second mark, so that the counts below start from zero for the held message and one game
    // server request is expected instead of two.
    const int64_t later = server.logMark();
    chat.sendMessage(pvp, "too soon", "dailyFreeMessage");
    EXPECT_TRUE(settlePlatform());
    EXPECT_EQ(server.log(later, "game", "/chat/send").size(), 1u);
    EXPECT_EQ(platformSends(later), 0u) << "\"Refused\": nothing reaches the platform";
    EXPECT_EQ(chat.messagesSentCount, 1);
    // One error call, for the refused message alone; with a platform chat at hand the passed one
    // causes none.
    EXPECT_EQ(count(screens->calls, "showSendMessageError"), 1u);
}

// `TEST_F` builds its fixture without arguments, so the choice of two players without a contact
// needs a class of its own. `contactId` is empty here, while the completed challenge still gives
// them a pairing in the game.
class social_e2e_platform_strangers : public social_e2e_platform {
protected:
    social_e2e_platform_strangers()
        : social_e2e_platform(false)
    {
    }
};

TEST_F(social_e2e_platform_strangers, AFirstMessageMakesTheContactAndReachesTheOpponentsChat)
{
    ASSERT_TRUE(pvp);
    auto opponent = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    // An opponent already in the user cache is accepted as long as no chat comes with it; with a
    // chat, the first message would not have to make the contact.
    ASSERT_FALSE(opponent && opponent->chat()) << "the two must not be contacts yet";
    const int64_t mark = server.logMark();

    chat.sendMessage(pvp, "hello, stranger", "dailyFreeMessage");
    EXPECT_TRUE(settlePlatform());
    EXPECT_EQ(platformSends(mark), 1u) << "a message the game server took reaches the platform";
    EXPECT_EQ(chat.messagesSentCount, 1);
    EXPECT_EQ(count(logged, "the opponent's chat is not known"), 0u);
    EXPECT_EQ(count(screens->calls, "showSendMessageError"), 0u);
    opponent = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    ASSERT_TRUE(opponent && opponent->chat());
    ASSERT_TRUE(opponent->chat()->latestMessage());

    // The next one goes into the same chat, with no second lookup.
    server.control("POST", "/game/players/" + opponentId, R"({"vipEndDate":4102444800})");
    // The opponent is VIP from here on, so a wait after the first message cannot hold this one
    // back, and the new mark leaves the first message's contact lookup out of the log.
    const int64_t next = server.logMark();
    chat.sendMessage(pvp, "again", "unlimitedMessage");
    EXPECT_TRUE(settlePlatform());
    EXPECT_EQ(platformSends(next), 1u);
    for (const auto& entry : server.log(next, "platform"))
        EXPECT_FALSE(entry.path.ends_with("/contact/get")) << "the contact is known now";
}

// A send completes after the answers of two servers: by then the player may have opened another
// chat, which the late completion must leave as it is.
TEST_F(social_e2e_platform, ASendThatEndsRedrawsTheChatOnlyWhileItIsStillTheOpenOne)
{
    ASSERT_TRUE(pvp);
    chat.showChat(opponentId);
    ASSERT_TRUE(settlePlatform());
    loop.runUntilIdle();
    // The same send runs twice and differs only in which chat counts as open when it ends. It has
    // to go out both times; the redraw is expected in the first row only.
    const struct {
        const char* name;
        std::string open;
        bool redrawn;
    } rows[] {
        {"the opponent's chat still open", opponentPlatformId, true},
        {"another chat opened meanwhile", "someone-else", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t mark = server.logMark();
        // Set directly, which stands for opening another chat without needing a third player.
        chat._currentMessageOpponentBrimId = row.open;
        screens->calls.clear();
        chat.sendMessage(pvp, std::string("words while ") + row.name, "unlimitedMessage");
        ASSERT_TRUE(settlePlatform());
        loop.runUntilIdle();
        ASSERT_EQ(platformSends(mark), 1u) << "the message went out either way";
        EXPECT_EQ(count(screens->calls, "updateChatScreen") > 0, row.redrawn);
        EXPECT_EQ(count(screens->calls, "showSendMessageError"), 0u);
    }
}

// The back button leaves the chat, and a second leave (the screen going as well) is harmless;
// opening the chat again listens again, once.
TEST_F(social_e2e_platform, LeavingTwiceStopsTheRedrawsAndOpeningAgainListensOnce)
{
    ASSERT_TRUE(pvp);
    chat.showChat(opponentId);
    ASSERT_TRUE(settlePlatform());
    loop.runUntilIdle();
    auto user = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    ASSERT_TRUE(user && user->chat());
    // Dispatches the chat's new-message signal by hand and counts the redraws that follow within
    // that call. The list is cleared first, so the result belongs to this one message: 1 while the
    // chat is open, 0 after leaving.
    auto delivered = [&] {
        screens->calls.clear();
        user->chat()->newMessage->dispatch(user->chat());
        return count(screens->calls, "updateChatScreen");
    };
    // The baseline: without a redraw seen here, the 0 after leaving would prove nothing.
    ASSERT_EQ(delivered(), 1u);

    chat.leaveChat(opponentPlatformId);
    chat.leaveChat(opponentPlatformId);
    EXPECT_FALSE(brim::Brim::realTime().enabled());
    EXPECT_EQ(delivered(), 0u) << "a left chat is not redrawn";

    chat.showChat(opponentId);
    ASSERT_TRUE(settlePlatform());
    loop.runUntilIdle();
    // A listener left over from the first opening would make this 2.
    EXPECT_EQ(delivered(), 1u) << "one listener after leaving and coming back";
}

TEST_F(social_e2e_platform, ASharedSongGoesToTheContactsChatAndAnUnknownContactFails)
{
    ASSERT_TRUE(brim::Brim::userService().getCachedUserById(opponentPlatformId))
        << "the contacts list holds the opponent";
    auto song = std::make_shared<Song>();
    song->title = "Tune";
    song->artist = "Band";
    const struct {
        const char* name;
        std::string contact;
        bool sent;
    } rows[] {
        {"the opponent", opponentPlatformId, true},
        {"a contact the platform does not know", "nobody-known", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t mark = server.logMark();
        // Empty means the send never ended, which differs from a failure: `false` is expected for
        // the unknown contact, and an unanswered future would not pass for it.
        std::optional<bool> succeeded;
        chat.sendSong(
                std::make_shared<ContactListElement>(std::string(ContactListElement::TYPE_CONTACT), "", row.contact),
                song, "listen to this")
            ->onResult([&](const auto& result) { succeeded = result.isRight(); });
        ASSERT_TRUE(settlePlatform());
        loop.runUntilIdle();
        EXPECT_EQ(succeeded, std::optional<bool>(row.sent));
        const auto sends = platformCalls(mark, "/message/send");
        // The unknown contact fails before a send request is made, not through a refusal by the
        // server.
        ASSERT_EQ(sends.size(), row.sent ? 1u : 0u);
        if (row.sent) {
            const std::string data = sends[0].field("data").value_or("");
            // The song and the typed text must travel in the same message: only one send was
            // counted, and both are looked for in its data.
            EXPECT_NE(data.find("Tune"), std::string::npos) << data;
            EXPECT_NE(data.find("listen to this"), std::string::npos) << data;
        }
        EXPECT_TRUE(server.log(mark, "game").empty()) << "the game server is not told about shared songs";
    }
}

// Before a messaging-app popup, a contact the player blocks is offered for unblocking: declining
// stops there, accepting unblocks on the platform, and an unblocked contact is asked no more.
TEST_F(social_e2e_platform, ABlockedContactIsUnblockedOnlyWhenThePlayerAccepts)
{
    ASSERT_TRUE(pvp);
    // Writes the same contact again with the player in the `blocking` list. The library learns of
    // it from the contacts fetched once more below.
    server.control("POST", "/contacts",
        R"({"contactId":")" + contactId + R"(","users":[")" + platformId + R"(",")" + opponentPlatformId
            + R"("],"blocking":[")" + platformId + R"("]})");
    auto refreshed = brim::Brim::duoService().getDuos(true, false);
    ASSERT_TRUE(loop->runUntil([&] { return refreshed->isComplete(); }));
    auto user = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    ASSERT_TRUE(user && user->defaultDuo() && user->defaultDuo()->isBlocking());

    // Runs the unblock step once and returns three things: the number of popups, how the future
    // ended (empty if it did not) and the number of unblock requests.
    auto ask = [&](bool accept) {
        const int64_t mark = server.logMark();
        screens->popups.clear();
        std::optional<bool> goesOn;
        chat.handleBlockingOnNatterly(pvp)->onResult([&](const auto& result) { goesOn = result.isRight(); });
        // The popup is expected by the time the call returns. When none opened, `accept` has no
        // effect, as in the third `ask`.
        if (!screens->popups.empty()) {
            EXPECT_EQ(screens->popups[0].title, TranslationManager::getText("UNBLOCK_POPUP_TITLE"));
            EXPECT_EQ(screens->popups[0].buttonText, TranslationManager::getText("UNBLOCK_POPUP_BTN"));
            accept ? screens->popups[0].yes() : screens->popups[0].no();
        }
        EXPECT_TRUE(settlePlatform());
        loop.runUntilIdle();
        return std::make_tuple(screens->popups.size(), goesOn, platformCalls(mark, "/unblock").size());
    };
    // Declining ends the future as a failure, so a step chained on its success does not run: one
    // popup, `false`, no request.
    EXPECT_EQ(ask(false), std::make_tuple(std::size_t {1}, std::optional<bool>(false), std::size_t {0})) << "declined";
    EXPECT_TRUE(user->defaultDuo()->isBlocking());
    EXPECT_EQ(ask(true), std::make_tuple(std::size_t {1}, std::optional<bool>(true), std::size_t {1})) << "accepted";
    // The test fetches no contacts in between, so the accepted unblock itself must have updated
    // the cached contact.
    EXPECT_FALSE(user->defaultDuo()->isBlocking());
    EXPECT_EQ(ask(true), std::make_tuple(std::size_t {0}, std::optional<bool>(true), std::size_t {0}))
        << "no longer blocked";
}

// The shares into the messaging app: the picker's selection, the typed message, one send per
// chosen chat and one toast for the lot.
TEST_F(social_e2e_platform, MessagingAppSharesSendTheTypedTextAndToastTheOutcome)
{
    ShareController share;
    auto song = std::make_shared<Song>();
    song->title = "Tune";
    song->artist = "Band";
    // Taken from the controller under test, so the expected text follows the real invitation and
    // only its place after the typed line is fixed here.
    const std::string invitation = share.getShareInfoTextMessage();
    auto chosen = [](const std::string& id) {
        return rt::Value::array({rt::Value::object({{"type", "Contact"}, {"id", id}, {"displayName", "them"}})});
    };
    // The rows cross profile and song with a known and an unknown chat, plus a profile shared with
    // nobody. Choosing nobody still shows the success toast, though no send is made. For the
    // profile, the typed "have a look" is followed by a line break and the invitation.
    const struct {
        const char* name;
        bool ofSong;
        rt::Value selection;
        std::string toast;
        std::string sentText; // empty: nothing sent
    } rows[] {
        {"the profile to the opponent", false, chosen(opponentPlatformId),
            TranslationManager::getText("SHARE_PROFILE_SUCCESS"), "have a look\n" + invitation},
        {"the song to the opponent", true, chosen(opponentPlatformId),
            TranslationManager::getText("SHARE_SONG_SUCCESS"), "have a look"},
        {"the profile to nobody", false, rt::Value::newArray(), TranslationManager::getText("SHARE_PROFILE_SUCCESS"),
            ""},
        {"the profile to a chat the platform does not know", false, chosen("nobody-known"),
            TranslationManager::getText("SHARE_PROFILE_ERROR") + " (warn)", ""},
        {"the song to a chat the platform does not know", true, chosen("nobody-known"),
            TranslationManager::getText("SHARE_SONG_ERROR") + " (warn)", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new signal for each row: a listener still connected from an earlier share would
        // otherwise hear this selection and could open a second message popup.
        screens->picker = std::make_shared<IScreenManager::SelectionSignal>();
        screens->shareMessages.clear();
        screens->toasts.clear();
        if (row.ofSong)
            share.shareSongOnNatterly(song);
        else
            share.shareProfileOnNatterly();
        screens->picker->dispatch(row.selection);
        ASSERT_EQ(screens->shareMessages.size(), 1u);
        // Completing the popup's future is what sets the sends off, so the mark is taken just
        // before.
        const int64_t mark = server.logMark();
        screens->shareMessages[0]->complete(rt::Value("have a look"));
        ASSERT_TRUE(settlePlatform());
        loop.runUntilIdle();
        EXPECT_EQ(screens->toasts, std::vector<std::string> {row.toast});
        const auto sends = platformCalls(mark, "/message/send");
        ASSERT_EQ(sends.size(), row.sentText.empty() ? 0u : 1u);
        if (!row.sentText.empty()) {
            const std::string data = sends[0].field("data").value_or("");
            EXPECT_NE(data.find(row.sentText), std::string::npos) << data;
        }
    }
}

} // namespace
} // namespace brimble
