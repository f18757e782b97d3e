// The friend and contact pickers as a new player meets them, headless against the local servers:
// three messaging-app contacts (a challenge waiting on the contact, one on the player's turn, none)
// and two groups; taps are injected at the rows' places on the stage.

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/BrimFriend.h"
#include "logic/vo/ContactListElement.h"
#include "platform/FacebookMobile.h"
#include "runtime/geom/Point.h"
#include "runtime/json/JSON.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/ui/FriendPickersTesting.h"
#include "ui/ScreenLayout.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/friends/FriendsListScreen.h"
#include "ui/screens/friends/NatterlyFriendsListScreen.h"
#include "ui/screens/friends/SelectMultipleChatFriendsScreen.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ChatScrollList.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimble {
namespace {

// Seeds the same small world for each test before a screen is opened. The tests pick people by
// index: people[0] has the challenge waiting on the contact, people[1] the one on the player's
// turn, people[2] has none. The accounts have to exist first, because contacts, messages, groups
// and challenges are all written with their ids.
class FriendPickersJourney : public testing::PickerStage {
protected:
    FriendPickersJourney()
        : server(testing::DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        auto configured = brim::Brim::config(
            "Brimble", "desktop", "1.0.0", "prod", std::make_shared<brim::BrimANEManager>(), {}, false, false);
        EXPECT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        // Hands over the server address in the form of a version reply. This has to come before
        // the first signIn, which already calls the game server through game.serverCalls.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.facebook = facebook;
        PictureManager::graphBaseUrl = server.url("storage") + "/graph/";
        manager = std::make_shared<ScreenManager>(stage);
        game.screens = manager;
        // The process id and this counter keep usernames apart on the shared server: the second
        // fixture built in process 4321 signs in "pickers_turn_4321_2".
        static int n = 0;
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++n);
        for (const char* who : {"waiting", "turn", "plain"})
            people.push_back(signIn(std::string("pickers_") + who + "_" + tag));
        // Signed in after the three contacts because signIn overwrites game.userId and the user's
        // id and token; any contact signed in later would become the player.
        me = signIn("pickers_me_" + tag);
        // signIn only sets the game side, so the platform library is told separately who is signed
        // in, with the same account's platform id and token.
        brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", me.platform}, {"authToken", me.token}}));
        brim::Brim::setMeID(me.platform);
        // Each person becomes a contact of the player and then sends one message in that contact's
        // chat, which needs the contactId from the first reply. Adding i keeps the send times one
        // millisecond apart, so no two chats tie.
        for (std::size_t i = 0; i < people.size(); ++i) {
            rt::Value made = rt::JSON::parse(server.control(
                "POST", "/contacts", R"({"users":[")" + me.platform + R"(",")" + people[i].platform + R"("]})"));
            server.control("POST", "/chat/messages",
                R"({"contactId":")" + made.get("contactId").toString() + R"(","fromUserId":")" + people[i].platform
                    + R"(","sentAtMs":)" + std::to_string(1766800000000 + i) + R"(,"data":"hi"})");
        }
        // "Band" holds the player with people[0] and people[1], "Choir" the player with people[2].
        // Together with the three chats seeded above they make the five chats the share picker
        // waits for.
        server.control("POST", "/groups",
            R"({"users":[")" + me.platform + R"(",")" + people[0].platform + R"(",")" + people[1].platform
                + R"("],"topic":"Band"})");
        server.control("POST", "/groups",
            R"({"users":[")" + me.platform + R"(",")" + people[2].platform + R"("],"topic":"Choir"})");
        // Waiting on the contact: the player opened the round. The player's turn: the contact did.
        server.control("POST", "/game/challenges",
            R"({"userId":")" + me.game + R"(","opponentId":")" + people[0].game + R"(","state":"secondPlayerTurn"})");
        // The state is the same in both records, so the roles decide whose turn it is. Here the
        // player is the opponent, the second player, and the turn is the player's.
        server.control("POST", "/game/challenges",
            R"({"userId":")" + people[1].game + R"(","opponentId":")" + me.game + R"(","state":"secondPlayerTurn"})");
        // Comes last because challenges() asks the server for the two records just written, and
        // before a screen opens, so the contact rows can find them.
        game.sessionProxy->setPvpStatusArray(challenges());
    }
    ~FriendPickersJourney() override
    {
        // The order matters: the screens leave the stage, then outstanding calls get to finish
        // while the manager and the controllers still exist, and only then is the manager
        // released. The members themselves go after this body has run.
        stage->removeChildren();
        loop->runUntil(
            [] { return ServerCall::CURRENT_CALLS().empty() && brim::BrimServerRequest::currentCalls().empty(); });
        manager.reset();
        brim::testing::settleAndReset(loop.loop());
    }

    // One person under two ids. The platform id goes into contacts, messages and groups, the game
    // id into challenges; the tests check which of the two a tap sends.
    struct Account {
        std::string platform;
        std::string token;
        std::string game;
    };
    // A new platform account and its game player, signed in; the last one signed in plays.
    Account signIn(const std::string& username)
    {
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + username + R"("})"));
        // The platform token from the reply above is exchanged for a game player, whose own id and
        // token are then stored for later game calls.
        auto future = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
        rt::Value grando;
        future->onSuccess([&](const rt::Value& v) { grando = v; });
        // EXPECT rather than ASSERT, as the ASSERT macros return without a value and cannot be
        // used in a function that returns an Account.
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        Account account {seeded.get("userId").toString(), seeded.get("authToken").toString(),
            grando.get("user").get("id").toString()};
        game.userId = account.game;
        game.user->setUserId(account.game);
        game.user->setServerToken(grando.get("user").get("token").toString());
        return account;
    }
    // The player's challenges as the start-up data lists them.
    SessionProxy::PvPStatusList challenges()
    {
        auto future = TriggerFuture<rt::Value>::create();
        game.serverCalls->getUserData(
            rt::Value::object({{"userId", me.game}}), ServerCallManager::futureToCallback(future));
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        rt::Value data;
        // The reply is accepted either as JSON text, which is parsed here, or as a value already
        // parsed.
        future->onSuccess([&](const rt::Value& v) { data = v.isString() ? rt::JSON::parse(v.asString()) : v; });
        SessionProxy::PvPStatusList list;
        for (const rt::Value& entry : PickerParts::entriesOf(data.get("pvp"))) {
            auto status = std::make_shared<PvPStatus>();
            status->initWithObject(entry);
            list.push_back(status);
        }
        // One each for people[0] and people[1]; people[2] must not appear.
        EXPECT_EQ(list.size(), 2u);
        return list;
    }
    bool settle()
    {
        return loop->runUntil(
            [] { return ServerCall::CURRENT_CALLS().empty() && brim::BrimServerRequest::currentCalls().empty(); });
    }
    // A finger down and up at the middle of a shown row.
    void touch(const std::shared_ptr<rt::DisplayObject>& row)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so after a missing row
        // the test records the failure and carries on.
        ASSERT_TRUE(row);
        // localToGlobal takes a point in the row's own coordinates, while width() includes the
        // row's scale. Dividing by scaleX undoes that: a row 600 wide at scale 2 is 300 wide
        // inside, and its middle is 600 / 4 = 150. The 20 is also in the row's own units.
        rt::Point at = row->localToGlobal(rt::Point(row->width() / (2 * row->scaleX()), 20));
        stage->touchBegin(at.x, at.y);
        stage->touchEnd(at.x, at.y);
    }
    // Scrolls the list, as a finger would, until the row showing that name is in the window.
    static std::shared_ptr<rt::DisplayObject> rowNamed(
        const std::shared_ptr<ScrollList>& list, const char* field, const std::string& name)
    {
        const auto items = list->dataProvider();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Scrolling comes before the element is read, and the list stays where the match was
            // found. Touch a row before looking up another, or the next search may scroll it away.
            list->scrollTo(items[i]);
            // Elements are indexed like the items. Because the other arm is nullptr, the
            // conditional makes a new shared pointer, so the row stays held during this pass even
            // if the list changes.
            const auto& element = i < list->elements().size() ? list->elements()[i] : nullptr;
            auto text = ScreenLayout::findPart<rt::TextField>(element, field);
            if (text && text->text() == name)
                return element;
        }
        return nullptr;
    }
    std::string startedWith(const char* key)
    {
        // Empty when no round has been started, so a tap that did nothing fails the comparison
        // instead of crashing.
        const auto& machine = quiz.pvpStateMachine();
        return machine ? machine->pvpModel()->quizRequestData.get(key).toString() : std::string();
    }
    bool logged(const std::string& path, const std::string& field, const std::string& value)
    {
        for (const auto& entry : server.log(0, "platform")) {
            if (!entry.path.ends_with(path))
                continue;
            for (const auto& [k, v] : entry.form)
                if (k == field && v == value)
                    return true;
            // An empty field name asks only whether the path was called, as the group list check
            // does.
            if (field.empty())
                return true;
        }
        return false;
    }

    testing::DevServer& server;
    // The same object is given to game.facebook, so a script installed through this member also
    // answers the controllers' requests.
    std::shared_ptr<FacebookMobile> facebook {std::make_shared<FacebookMobile>()};
    std::shared_ptr<ScreenManager> manager;
    SessionController sessionController;
    ShareController share;
    QuizController quiz;
    PvPController pvp;
    std::vector<Account> people;
    Account me;
};

TEST_F(FriendPickersJourney, ContactsChallengeByTurnAndTheSharePickerHandsOnAGroupAndAContact)
{
    manager->showNatterlyFriendsList();
    auto contacts = std::dynamic_pointer_cast<NatterlyFriendsListScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(contacts);
    ASSERT_TRUE(loop->runUntil([&] { return contacts->allList().size() == 3; }));
    loop->advance(1000);
    EXPECT_TRUE(logged("/api/contact/list", "includeChats", "true"));
    const auto& rows = contacts->alphabetizedList()->scrollList();
    // Each person's name as the list shows it.
    auto nameOf = [&](const Account& who) {
        // Looks the person up by platform id, since the shown name need not be the username. The
        // fallback is meant to match no row, which makes rowNamed return null.
        for (const auto& contact : contacts->allList())
            if (contact->getOpponentBrimId() == who.platform)
                return contact->getPlayingName();
        return std::string("<none>");
    };
    // Frame 3 marks a row with a challenge whoever's turn it is: people[1] below has it too. Only
    // the tap tells the two apart.
    EXPECT_EQ(PickerParts::frameOf(rowNamed(rows, "friendName", nameOf(people[0]))), 3);
    EXPECT_EQ(PickerParts::frameOf(rowNamed(rows, "friendName", nameOf(people[2]))), 1);
    // Tapped first on purpose: the check needs no state machine to exist, and the next tap creates
    // one.
    touch(rowNamed(rows, "friendName", nameOf(people[0])));
    EXPECT_FALSE(quiz.pvpStateMachine()) << "the contact's turn: the row ignores the tap";
    auto turn = rowNamed(rows, "friendName", nameOf(people[1]));
    EXPECT_EQ(PickerParts::frameOf(turn), 3);
    touch(turn);
    EXPECT_EQ(startedWith("opponentId"), people[1].game) << "the player's turn: by game id";
    settle();
    touch(rowNamed(rows, "friendName", nameOf(people[2])));
    EXPECT_EQ(startedWith("opponentBrimId"), people[2].platform) << "no challenge: by platform id";
    settle();
    tap(ScreenLayout::findPart(contacts->footer(), "playingButton"));
    EXPECT_EQ(contacts->currentMode(), NatterlyFriendsListScreen::PLAYING_MODE);
    EXPECT_EQ(contacts->currentList().size(), contacts->playingList().size());

    // The share picker: a group and a contact; the same person as a chat is refused.
    auto signal = manager->showSelectMultipleChatFriends();
    ASSERT_TRUE(signal);
    std::vector<rt::Value> handed;
    // Connected before the next button is tapped, as the selection is handed over during that tap.
    signal->add([&](const rt::Value& v) { handed.push_back(v); });
    auto picker = std::dynamic_pointer_cast<SelectMultipleChatFriendsScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(loop->runUntil([&] { return picker->contactList().size() == 3 && picker->chatList().size() == 5; }));
    loop->advance(1000);
    EXPECT_TRUE(logged("/api/group/list", "", ""));
    // The first screen is no longer current, but contacts still holds it, so its list can supply
    // the name.
    const std::string plain = nameOf(people[2]);
    touch(rowNamed(picker->contactScrollList()->scrollList(), "friendName", plain));
    tap(ScreenLayout::findPart(picker->footer(), "chatsButton"));
    // A one-to-one chat is listed under the other person's name, so the same name finds the same
    // person here.
    touch(rowNamed(picker->chatScrollList()->scrollList(), "chatName", plain));
    EXPECT_EQ(picker->selected().size(), 1u) << "the contact chosen already, as a chat";
    touch(rowNamed(picker->chatScrollList()->scrollList(), "chatName", "Choir"));
    ASSERT_EQ(picker->selected().size(), 2u);
    tap(picker->nextButton());
    ASSERT_EQ(handed.size(), 1u);
    // The picks arrive in one signal and in the order they were made: the contact first, then the
    // group.
    auto elements = ShareController::elementsFromSelection(handed[0]);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->type(), "Contact");
    EXPECT_EQ(elements[0]->id(), people[2].platform);
    EXPECT_EQ(elements[1]->type(), "GroupChat");
}

TEST_F(FriendPickersJourney, AScriptedFriendsReplyWithTwoFriendsOfOneNameShowsTwoRows)
{
    auto script = std::make_shared<FacebookMobile::Script>();
    // Two ids whose names differ only in the case of the first letter. Both are expected to be
    // shown as "Anna Lee".
    script->friendsReply = rt::JSON::parse(
        R"({"data":[{"id":"71","first_name":"anna","last_name":"Lee"},{"id":"72","first_name":"Anna","last_name":"Lee"},)"
        R"({"id":"73","first_name":"Bob","last_name":"Ray"}]})");
    // Installed before the friends are fetched, so the request gets this reply.
    facebook->scriptSeam().install(script);
    manager->showFriendListScreen();
    sessionController.fetchDataForSelectMultipleFacebookFriends(nullptr, nullptr);
    auto friends = std::dynamic_pointer_cast<FriendsListScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(friends);
    loop->advance(1000);
    ASSERT_EQ(friends->allFriendsArray().size(), 3u);
    std::vector<std::string> shown;
    for (const auto& element : friends->alphabetizedList()->scrollList()->elements()) {
        auto name = ScreenLayout::findPart<rt::TextField>(element, "friendsName");
        // Hidden name fields are skipped, so only names a player could see are counted.
        if (name && name->visible())
            shown.push_back(name->text());
    }
    // Merging friends by name would give one here, and so would showing "anna" as it was sent.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Anna Lee"), 2);
}

} // namespace
} // namespace brimble
