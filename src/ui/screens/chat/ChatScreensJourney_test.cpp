// A pairing's chat and statistics against the local servers, tried as a new player would: taps on
// the screen, the soft keyboard typing, the servers' log read back.
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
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
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/Pairing.h"
#include "testing/core/FakeGame.h"
#include "ui/GraphPoint.h"
#include "ui/MobileUIUtils.h"
#include "ui/MovingNativeText.h"
#include "ui/SmileyManager.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/chat/ChatScreenCommentBox.h"
#include "ui/chat/ChatSlot.h"
#include "ui/chat/ChatSlotNatterly.h"
#include "ui/generic/Screen.h"
#include "ui/popups/FeaturePopUp.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/SendSmileysPopUp.h"
#include "ui/screens/chat/ChatAndStatsScreen.h"
#include "ui/screens/chat/ChatScreen.h"
#include "ui/screens/chat/StatsScreen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The fake game keeps its chat controller in a plain member: chat is null until the fixture's
// constructor body fills it, and chatController() hands out whatever is there.
class JourneyGame : public testing::FakeGame {
public:
    const std::shared_ptr<ChatController>& chatController() const override { return chat; }
    std::shared_ptr<ChatController> chat;
};

// Sets up two signed-in accounts on the shared local servers, the second being the player, and a
// client wired to them. Tests steer the servers through server.control() and read their request
// log back from a mark taken just before the step under test.
class ChatScreensJourney : public ::testing::Test {
protected:
    // Without a contact the two have never written to each other: the platform knows no chat
    // of theirs until the first message makes one.
    explicit ChatScreensJourney(bool withContact = true)
        : server(testing::DevServer::shared())
    {
        // Comes before anything is registered below, as what it clears would otherwise take the
        // fixture's own set-up with it.
        rt::testing::resetAll();
        // Log lines are kept so that logs() can count them; the refusal test finds its toast this
        // way.
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        WidgetBases::registerAll(SymbolLibrary::instance());
        // The size equals that of the stage made below and the ratio is 1, so layout code and
        // stage->touchBegin() work with the same numbers.
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        TranslationManager::init();
        SmileyManager::init();
        // The certificate file and the server override are set before Brim::config(), whose
        // completion is then waited for by turning the loop.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        auto configured = brim::Brim::config(
            "Brimble", "desktop", "1.0.0", "prod", std::make_shared<brim::BrimANEManager>(), {}, false, false);
        EXPECT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        // The version reply is handed over directly, with its serverUrl naming the local game
        // server; the sign-ins further down go through these serverCalls.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        game.sessionProxy = std::make_shared<SessionProxy>();
        game.sessionProxy->setUser(game.user);
        game.chat = std::make_shared<ChatController>();
        // The manager is shared with the game and with FeaturePopUp. The destructor clears both
        // before it drops its own pointer.
        manager = std::make_shared<ScreenManager>(stage);
        game.screens = manager;
        FeaturePopUp::setScreenManager(manager);
        ChatAndStatsScreen::registerScreen(ScreenRegistry::instance());

        static int n = 0;
        // The servers are shared, so account names must differ between runs and between tests of
        // one run: the second test of process 4120 signs in chat_journey_me_4120_2.
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++n);
        // The opponent signs in first. signIn() overwrites platformId, platformToken and the
        // game's user, so the opponent's platform id is copied aside before the player's sign-in
        // replaces it. With the two swapped, the client would act as the opponent.
        opponentId = signIn("chat_journey_other_" + tag);
        opponentPlatformId = platformId;
        myId = signIn("chat_journey_me_" + tag);
        // Uses platformId and platformToken as the second signIn() left them, which makes the
        // player the platform client's own user.
        brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", platformId}, {"authToken", platformToken}}));
        brim::Brim::setMeID(platformId);
        // The contact is made on the server and then fetched, so the client knows it before a chat
        // opens. Without a contact neither step runs and contactId stays empty.
        if (withContact) {
            makeContact();
            auto contacts = brim::Brim::duoService().getDuos(true, false);
            EXPECT_TRUE(loop->runUntil([&] { return contacts->isComplete(); }));
        }
        // A finished round: the chat is open to the two.
        server.control("POST", "/game/challenges",
            R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","state":"completed"})");
    }
    // Takes things down in order: the chat is left and its calls finish while the game and screens
    // still exist, then the stage is emptied, then the shared pointers to the manager go, and the
    // platform client is settled and reset last.
    ~ChatScreensJourney() override
    {
        game.chat->leaveChat(opponentPlatformId);
        settle();
        stage->removeChildren();
        loop.runUntilIdle();
        FeaturePopUp::setScreenManager(nullptr);
        game.screens = nullptr;
        manager.reset();
        brim::testing::settleAndReset(loop.loop());
    }

    // Needs both platform ids, so it can run only after the two sign-ins. It stores the new
    // contact's id for the paths and request bodies the tests build later.
    void makeContact()
    {
        rt::Value made = rt::JSON::parse(server.control(
            "POST", "/contacts", R"({"users":[")" + platformId + R"(",")" + opponentPlatformId + R"("]})"));
        contactId = made.get("contactId").toString();
    }
    // The texts of the chat's bubbles, each marked with its side.
    std::string bubbles(const std::shared_ptr<ChatAndStatsScreen>& page) const
    {
        std::string rows;
        for (const auto& row : page->chatScreen()->chatSlots())
            if (auto slot = std::dynamic_pointer_cast<ChatSlot>(row); slot && slot->messageTextfield())
                rows += (slot->isUser() ? " mine: " : " theirs: ") + slot->messageTextfield()->text();
        return rows;
    }
    // Makes the account the game's current user and returns its game id. The platform id is left
    // in platformId, where the next call replaces it.
    std::string signIn(const std::string& username)
    {
        const auto account = testing::signInAccount(server, *game.serverCalls, username, wait());
        platformId = account.platformId;
        platformToken = account.platformToken;
        game.userId = account.gameId;
        game.user->setUserId(account.gameId);
        game.user->setServerToken(account.gameToken);
        return account.gameId;
    }
    // Lends the test's loop to the shared helpers, which can then wait for a reply without knowing
    // which loop drives it.
    testing::Wait wait()
    {
        return [this](const std::function<bool()>& done) { return loop->runUntil(done); };
    }
    // Waits until neither the game server nor the platform has a call out, then runs what the
    // replies queued. When nothing has been sent yet the first condition already holds, so a step
    // that sends only after some frames needs those frames stepped beforehand.
    void settle()
    {
        EXPECT_TRUE(loop->runUntil(
            [] { return ServerCall::CURRENT_CALLS().empty() && brim::BrimServerRequest::currentCalls().empty(); }));
        loop.runUntilIdle();
    }
    // The pairing as the player's start-up data lists it, known to the session.
    std::shared_ptr<PvPStatus> pairing()
    {
        auto status = testing::pairingFromUserData(*game.serverCalls, myId, opponentId, wait());
        // Only a pairing that was found goes into the session; otherwise the null goes back to the
        // test, which asserts on it.
        if (status)
            game.sessionProxy->setPvpStatusArray(SessionProxy::PvPStatusList {status});
        return status;
    }
    // A finger on the middle of what the player sees.
    void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        ASSERT_TRUE(target);
        const rt::Rectangle b = target->getBounds(stage.get());
        stage->touchBegin(b.x + b.width / 2, b.y + b.height / 2);
        stage->touchEnd(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Returns null when the current screen is of another type, so tests assert on the result
    // before using it.
    std::shared_ptr<ChatAndStatsScreen> openChat()
    {
        game.chat->showChat(opponentId);
        settle();
        loop.stepFrames(2);
        return std::dynamic_pointer_cast<ChatAndStatsScreen>(manager->getCurrentScreen());
    }
    // Taps the composer's field, types on the soft keyboard and taps send.
    void write(const std::shared_ptr<ChatAndStatsScreen>& page, const std::string& text)
    {
        auto field = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
        // The field is looked up by its id and not through the page, as the composer's text lives
        // in a native field.
        ASSERT_TRUE(field);
        field->assignFocus(); // the native view takes the finger
        loop.stepFrames(8);
        field->stageText()->typeKeys(text);
        tap(Screen::requirePart(page->chatBox()->chatBox(), "sendButton"));
    }
    // Counts the requests logged after mark whose path ends in suffix. Tests that keep one mark
    // get running totals: 1 after the first message, 2 after the second.
    std::size_t sends(int64_t mark, const std::string& service, const std::string& suffix)
    {
        std::size_t n = 0;
        for (const auto& entry : server.log(mark, service))
            n += entry.path.ends_with(suffix) ? 1 : 0;
        return n;
    }
    // Gives the sequence number of the first match, or -1 when there is none. Tests check for more
    // than 0 before comparing two numbers, because -1 would pass as "earlier" than any real
    // request.
    int64_t seqOf(int64_t mark, const std::string& service, const std::string& suffix)
    {
        for (const auto& entry : server.log(mark, service))
            if (entry.path.ends_with(suffix))
                return entry.seq;
        return -1;
    }
    // Counts lines that contain part; a line holding it twice still counts once.
    std::size_t logs(const std::string& part) const
    {
        return std::count_if(
            logged.begin(), logged.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // Declared first and so destroyed last: the members below, which may still have work on the
    // loop, go before it.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::DevServer& server;
    std::vector<std::string> logged;
    JourneyGame game;
    SoundManager sounds;
    SessionController sessionController;
    PvPController pvpController;
    std::shared_ptr<ScreenManager> manager;
    // Two kinds of id are in play. opponentId and myId belong to the game server and go into the
    // /game controls; opponentPlatformId and platformId belong to the platform and go into
    // /contacts and /chat/messages.
    std::string opponentId;
    std::string opponentPlatformId;
    std::string myId;
    std::string platformId;
    std::string platformToken;
    std::string contactId;
};

TEST_F(ChatScreensJourney, AVipOpponentsChatTakesTextsSmileysAndTheAppsPictures)
{
    // Set before pairing() reads the player's data, so the pairing already lists the opponent as a
    // VIP when the composer picks its state.
    server.control("POST", "/game/players/" + opponentId, R"({"vipEndDate":4102444800})");
    auto pvp = pairing();
    ASSERT_TRUE(pvp);
    // Taken just before the chat opens, so the two sequence numbers below come from the opening
    // and not from the set-up.
    const int64_t opened = server.logMark();
    auto page = openChat();
    ASSERT_TRUE(page);
    const int64_t info = seqOf(opened, "game", "/chat/get");
    const int64_t messages = seqOf(opened, "platform", "/contact/id/" + contactId + "/message/get");
    ASSERT_GT(info, 0);
    ASSERT_GT(messages, 0);
    EXPECT_LT(info, messages) << "the meeting context first, then the messages";
    ASSERT_TRUE(page->chatBox());
    EXPECT_EQ(page->chatBox()->chatBoxState(), "unlimitedMessage");

    // The first message passes the sticker sheet: closing it sends.
    const int64_t mark = server.logMark();
    write(page, "Hello there");
    loop.stepFrames(2);
    auto sheet = std::dynamic_pointer_cast<SendSmileysPopUp>(manager->getCurrentPopUp());
    ASSERT_TRUE(sheet) << "the sticker sheet comes before a free message";
    // Nothing may have gone out while the sheet is still open; the counts after it closes would
    // not show a send that came too early.
    EXPECT_EQ(sends(mark, "game", "/chat/send"), 0u);
    tap(Screen::requirePart(sheet->popUp(), "closeButton"));
    // The frames let the closing run through to the send. With no call out yet, settle() alone
    // could return too soon.
    loop.stepFrames(30);
    settle();
    EXPECT_EQ(sends(mark, "game", "/chat/send"), 1u);
    EXPECT_EQ(sends(mark, "platform", "/message/send"), 1u);

    // The second carries a smiley tag and goes at once.
    const std::string fist = R"(<smiley name="_fist"/>)";
    write(page, "Good game " + fist);
    settle();
    EXPECT_FALSE(std::dynamic_pointer_cast<SendSmileysPopUp>(manager->getCurrentPopUp()));
    auto chatSends = server.log(mark, "game", "/chat/send");
    // The mark still dates from before the first message, so both sends are in the list. The size
    // is asserted because the lines below index into it.
    ASSERT_EQ(chatSends.size(), 2u);
    // What travels is the smiley tag itself; turning it into a text code is left to the drawing of
    // the row, checked further down.
    EXPECT_EQ(chatSends[1].field("message").value_or(""), "Good game " + fist);
    EXPECT_EQ(sends(mark, "platform", "/message/send"), 2u);
    // Each send: the game server first, then the platform chat.
    std::vector<testing::LoggedRequest> platformSends;
    for (const auto& entry : server.log(mark, "platform"))
        if (entry.path.ends_with("/contact/id/" + contactId + "/message/send"))
            platformSends.push_back(entry);
    ASSERT_EQ(platformSends.size(), 2u);
    // The four numbers must interleave: game, platform, game, platform. The second message may not
    // reach the game server before the first has reached the platform.
    EXPECT_LT(chatSends[0].seq, platformSends[0].seq);
    EXPECT_LT(platformSends[0].seq, chatSends[1].seq);
    EXPECT_LT(chatSends[1].seq, platformSends[1].seq);

    // The opponent answers with a smiley from the messaging app.
    const auto user = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    ASSERT_TRUE(user && user->chat() && !user->chat()->messages().empty());
    // sentAt() counts in seconds while the control takes milliseconds. A last message at
    // 1700000000.5 gives 1700000000500, and the added 1000 dates the answer one second later, so
    // it sorts after the player's messages.
    const double last = user->chat()->messages().back()->sentAt();
    // The backslashes stay in this raw string on purpose: the tag is pasted into a JSON string,
    // where its quotes must be escaped.
    const std::string heart = R"(<smiley name=\"_heart-with-arrow\"/>)";
    server.control("POST", "/chat/messages",
        R"({"contactId":")" + contactId + R"(","fromUserId":")" + opponentPlatformId + R"(","sentAtMs":)"
            + std::to_string(static_cast<long long>(last * 1000) + 1000) + R"(,"data":"back at you )" + heart
            + R"(","fromApp":"Grandwell"})");
    // Its push notification: the chat is fetched again and redrawn.
    auto fetched = brim::Brim::chatService().getMessages(user->chat(), true, true);
    // The fetch is waited for before the refresh, so the answer has reached the client by the time
    // the rows are drawn again.
    EXPECT_TRUE(loop->runUntil([&] { return fetched->isComplete(); }));
    game.chat->refreshMessages(opponentPlatformId);
    settle();

    // The bubbles in order: the text code of the player's smiley, then the app's picture.
    int code = -1;
    int picture = -1;
    const auto& rows = page->chatScreen()->chatSlots();
    std::string fistCode;
    // The expected text code is looked up in the table the game draws from, so the test holds
    // whatever code stands for "_fist".
    for (const auto& [name, text] : SmileyManager::SMILEYS_REPLACEMENTS())
        if (name == "_fist")
            fistCode = text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Tried first, so a row of this type is taken as the picture and does not reach the text
        // search.
        if (auto app = std::dynamic_pointer_cast<ChatSlotNatterly>(rows[i])) {
            EXPECT_EQ(app->smileys().size(), 1u);
            EXPECT_FALSE(app->isUser());
            picture = static_cast<int>(i);
        } else if (auto slot = std::dynamic_pointer_cast<ChatSlot>(rows[i]); slot && slot->messageTextfield()
                   && slot->messageTextfield()->text().find("Good game " + fistCode) != std::string::npos) {
            EXPECT_TRUE(slot->isUser());
            code = static_cast<int>(i);
        }
    }
    // Both positions start at -1 for "not found". They are asserted before the last line casts
    // them to an index, where -1 would become a huge number.
    ASSERT_GE(code, 0) << "the player's smiley is drawn as its text code";
    ASSERT_GE(picture, 0) << "the app's smiley is drawn as a picture";
    EXPECT_LT(code, picture);
    // The order in the list must also be the order on the screen: a smaller y lies higher.
    EXPECT_LT(rows[static_cast<std::size_t>(code)]->y(), rows[static_cast<std::size_t>(picture)]->y());
}

TEST_F(ChatScreensJourney, AFreeMessageGoesAndARefusedPowerUpMessageComesBack)
{
    // The chat status is set for this pair before pairing() loads it; the state checked after
    // opening depends on it.
    server.control("POST", "/game/chat-status",
        R"({"userId":")" + myId + R"(","opponentId":")" + opponentId + R"(","interval":3600})");
    auto pvp = pairing();
    ASSERT_TRUE(pvp);
    // With the two flags set, write() leads straight to a send and the test has no pop-up to
    // close.
    game.user->addFlag(SendSmileysPopUp::DONT_SHOW_AGAIN_SEND_SMILEY_POPUP, rt::Value(true));
    game.user->addFlag("DontShowAgainNatterlyOrUsePowerUpPopUp", rt::Value(true));
    game.user->setPowerups(3);
    auto page = openChat();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->chatBox()->chatBoxState(), "dailyFreeMessage");

    const int64_t mark = server.logMark();
    write(page, "my free one");
    settle();
    EXPECT_EQ(sends(mark, "game", "/chat/send"), 1u);
    EXPECT_EQ(sends(mark, "platform", "/message/send"), 1u);
    EXPECT_EQ(page->chatBox()->chatBoxState(), "powerupMessage") << "the free message is used";
    // The baseline for the paid message: one row more while it is pending, and this number again
    // once it is refused.
    const std::size_t rows = page->chatScreen()->chatSlots().size();

    // The next one costs a power-up; the server refuses it: the power-up comes back, the pending
    // row goes and a toast says so.
    server.script(testing::ScriptedReply("game", "/chat/send").withBody(R"({"sendStatus":"Refused"})"));
    // The refusal is scripted before the message is written, so that it answers this very send.
    loop.stepFrames(2);
    write(page, "paid one");
    // Checked before settle(), while the reply has not been worked through, so the extra row can
    // only be the pending one.
    EXPECT_EQ(page->chatScreen()->chatSlots().size(), rows + 1) << "drawn at once";
    settle();
    EXPECT_EQ(sends(mark, "game", "/chat/send"), 2u);
    // Still 1 from the free message: after the game server's refusal the platform is not asked to
    // send.
    EXPECT_EQ(sends(mark, "platform", "/message/send"), 1u);
    EXPECT_EQ(game.user->powerups(), 3);
    EXPECT_EQ(page->chatScreen()->chatSlots().size(), rows);
    EXPECT_EQ(logs(TranslationManager::getText("CHAT_SENDING_MESSAGE_ERROR")), 1u);
    EXPECT_EQ(page->chatBox()->getMessage(), "paid one") << "the text is back in the composer";
}

TEST_F(ChatScreensJourney, TheStatsTabDrawsTheSeededWeeks)
{
    // A score left out counts as 0: the second entry names no userWins, and the graph is expected
    // to show 0 for the player there.
    server.control("POST", "/game/weeks",
        R"({"userId":")" + myId + R"(","opponentId":")" + opponentId
            + R"(","weeks":[{"weeksAgo":2,"userWins":2,"opponentWins":1},{"weeksAgo":1,"opponentWins":3}]})");
    auto pvp = pairing();
    ASSERT_TRUE(pvp);
    auto page = openChat();
    ASSERT_TRUE(page);
    // Taken after the page has opened, so the single statistics request counted below is the one
    // the tab made.
    const int64_t mark = server.logMark();
    tap(page->statsTab());
    settle();
    EXPECT_EQ(page->currentState(), "StatState");
    EXPECT_EQ(server.log(mark, "game", "/quiz/stats/").size(), 1u);
    ASSERT_TRUE(page->statsScreen());
    const auto& weeks = page->statsScreen()->weeks();
    ASSERT_EQ(weeks.size(), 3u) << "two seeded weeks and this one";
    // Both players' points of each week on the graph, the scores as seeded.
    const auto& points = page->statsScreen()->points();
    // Three weeks with a point for each of the two players. The assertion also covers the fixed
    // indexes used below.
    ASSERT_EQ(points.size(), 6u);
    std::vector<int> opponentScores;
    std::vector<int> userScores;
    // Splitting by side keeps the order in which the points were made, oldest week first: index 0
    // is the week two weeks ago, index 1 the one after it.
    for (const auto& point : points)
        (point->getIsUser() ? userScores : opponentScores).push_back(point->getScore());
    EXPECT_EQ(userScores[0], 2);
    EXPECT_EQ(opponentScores[0], 1);
    EXPECT_EQ(userScores[1], 0);
    EXPECT_EQ(opponentScores[1], 3);
}

// From a profile the page opens on its statistics; the messages tab then opens the chat as the
// result screen's road does (the meeting context, then the messages): the player's own message
// of a minute before is there.
TEST_F(ChatScreensJourney, TheMessagesTabOfAPageOpenedOnItsStatisticsShowsTheChat)
{
    auto pvp = pairing();
    ASSERT_TRUE(pvp);
    // The message must be on the server before the page opens. rt::now() is in milliseconds, so
    // taking off 60000 dates it one minute back.
    server.control("POST", "/chat/messages",
        R"({"contactId":")" + contactId + R"(","fromUserId":")" + platformId + R"(","sentAtMs":)"
            + std::to_string(static_cast<long long>(rt::now()) - 60000) + R"(,"data":"see you at the rematch"})");
    game.chat->showStats(opponentId);
    settle();
    loop.stepFrames(2);
    auto page = std::dynamic_pointer_cast<ChatAndStatsScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentState(), "StatState");

    // Taken after the statistics are up, so both requests searched for below were caused by the
    // tap on the tab.
    const int64_t mark = server.logMark();
    tap(page->msgTab());
    settle();
    loop.stepFrames(2);
    EXPECT_EQ(page->currentState(), "ChatState");
    const int64_t info = seqOf(mark, "game", "/chat/get");
    const int64_t messages = seqOf(mark, "platform", "/contact/id/" + contactId + "/message/get");
    ASSERT_GT(info, 0);
    ASSERT_GT(messages, 0);
    EXPECT_LT(info, messages) << "the meeting context first, then the messages";
    // One pass does two jobs: shown records whether the player's own bubble was found, and rows
    // collects the texts for the failure message.
    bool shown = false;
    std::string rows;
    for (const auto& row : page->chatScreen()->chatSlots())
        if (auto slot = std::dynamic_pointer_cast<ChatSlot>(row); slot && slot->messageTextfield()) {
            rows += (slot->isUser() ? " mine: " : " theirs: ") + slot->messageTextfield()->text();
            shown = shown
                || (slot->isUser()
                    && slot->messageTextfield()->text().find("see you at the rematch") != std::string::npos);
        }
    EXPECT_TRUE(shown) << "the player's own message; the rows:" << rows;
    EXPECT_FALSE(page->chatScreen()->emptyMessage()) << "no \"No messages yet\"";
}

class ANewConversation : public ChatScreensJourney {
protected:
    ANewConversation()
        : ChatScreensJourney(false)
    {
    }
};

// The opponent writes first to a player who has the chat open and never wrote to him: the
// message makes the chat on the platform, the channel's push brings the contact with it and the
// message shows at once, with nothing older to wait for above it.
TEST_F(ANewConversation, TheFirstMessageShowsInTheOpenChatWithNoWheelAboveIt)
{
    auto pvp = pairing();
    ASSERT_TRUE(pvp);
    auto page = openChat();
    ASSERT_TRUE(page);
    // Either outcome will do here: the opponent is not cached at all, or is cached without a chat.
    const auto before = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    ASSERT_FALSE(before && before->chat()) << "no chat of the two before the first message";

    // Made while the chat is already open and without fetching the contacts afterwards, so the
    // client can learn of the contact only from the push below.
    makeContact();
    const rt::Value added = rt::JSON::parse(server.control("POST", "/chat/messages",
        R"({"contactId":")" + contactId + R"(","fromUserId":")" + opponentPlatformId + R"(","sentAtMs":)"
            + std::to_string(static_cast<long long>(rt::now())) + R"(,"data":"rematch tonight?"})"));
    // The channel's push of it, as the platform sends it to each of the two.
    const rt::Value message = added.get("message");
    // The push is handed straight to the real-time service, carrying the message just as the
    // server's reply gave it. It stands both in the list and as the latest message.
    brim::RealTimeService::instance()._processRealTimeData(rt::Value::object({{"contact",
        rt::Value::object({{"contactId", contactId}, {"userId", opponentPlatformId},
            {"chat",
                rt::Value::object(
                    {{"messages", rt::Value::array({message})}, {"latestMessage", message}, {"nbUnread", 1}})}})}}));
    const auto after = brim::Brim::userService().getCachedUserById(opponentPlatformId);
    // Asserted before settle(): the push itself must bring the chat, without waiting for a later
    // request.
    ASSERT_TRUE(after && after->chat()) << "the push brought the chat";
    settle();
    loop.stepFrames(2);
    const std::string rows = bubbles(page);
    // Position 0 means that the first bubble is the opponent's; a row of the player's above it
    // would make the string start with " mine: ".
    EXPECT_EQ(rows.find(" theirs: "), 0u) << "the rows:" << rows;
    EXPECT_NE(rows.find("rematch tonight?"), std::string::npos) << "the rows:" << rows;
    EXPECT_FALSE(page->chatScreen()->hasMoreMessage()) << "the first message of the two has nothing before it";
    EXPECT_FALSE(page->chatScreen()->loadingWheel());
    EXPECT_FALSE(page->chatScreen()->emptyMessage());
}

} // namespace
} // namespace brimble
