/*
 * Runs the set-up screens against a local game server: text and taps go in at a screen, and the
 * checks read the server's request log, the recorded screen calls and the popups. Tests that read
 * the log take a mark first, act, run the loop until the answer is in, and then look only at what
 * came after the mark. The last two tests put a real screen manager in the recorder's place; at
 * their end they empty the stage, hand the recorder back and reset the registry, so that the
 * fixture's teardown finds its usual state.
 */
#include "ui/screens/setup/BestMatchesScreen.h"
#include "ui/screens/setup/CreateGameScreen.h"
#include "ui/screens/setup/EmailUsernameInputScreen.h"
#include "ui/screens/setup/PickAPlaylistScreen.h"
#include "ui/screens/setup/SetupScreens.h"
#include "ui/screens/setup/ShuffleMatchLoading.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField4.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/Genre.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/popups/ScreenManager.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace brimble {
namespace {

// A player names an opponent on the e-mail or user-name screen, against the local game server.
class setup_e2e : public ::testing::Test {
protected:
    // The server is shared by the tests, while the game, user and session around it are built anew
    // for each one.
    setup_e2e()
        : server(testing::DevServer::shared())
    {
        // State left by an earlier test is cleared before the lines below set this test's own;
        // later, the reset could undo them.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        WidgetBases::registerAll(SymbolLibrary::instance());
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        // The globals repeat the size given to the stage below, because layout code such as
        // SetupArt reads UIUtils and not the stage. Keep the two in step.
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.network = &network;
        game.serverCalls = std::make_shared<ServerCallManager>();
        // The version check's answer is handed over directly, with the local server's address as
        // its serverUrl, so no version request is needed before the first game call.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.userId = "me";
        game.screens = screens;
        game.sessionProxy = session;
        session->setUser(game.user);
    }
    ~setup_e2e() override
    {
        // A reply scripted with untilCleared would otherwise still be in force on the shared
        // server when the next test runs.
        server.clearScripts("game");
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
        // Calls still under way are allowed to finish while the fixture's objects exist, since
        // their answers may reach into them.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::testing::resetAll();
    }
    // A seeded player with that login; its game record.
    rt::Value seedPlayer(const std::string& login)
    {
        rt::Value record;
        seedPlayerInto(login, record);
        return record;
    }
    // Separate from seedPlayer because the ASSERT macros return without a value and so compile
    // only in a void function; the record therefore comes back through a reference.
    void seedPlayerInto(const std::string& login, rt::Value& record)
    {
        auto account = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + login + R"("})"));
        auto future = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
        // The lambda writes through references to this call's variables, so the loop has to run
        // until the future completes before the function returns.
        future->onSuccess([&](const rt::Value& v) { record = v; });
        ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        // The record is filled on success only. A future that completed in any other way leaves it
        // unset and stops here.
        ASSERT_TRUE(record.get("user").isObject());
        // The account was created with a username; the game's own player record gets its login
        // separately, by the id just received.
        server.control(
            "POST", "/game/players/" + record.get("user").get("id").toString(), R"({"login":")" + login + R"("})");
    }
    // Types the text and taps Go; true once the check's answer has ended the overlay.
    bool typeAndGo(const std::string& typed)
    {
        screen = EmailUsernameInputScreen::create();
        stage->addChild(screen);
        screen->inputTextField()->text->setText(typed);
        screen->goButton()->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
        return loop->runUntil([&] { return !screens->loadingScreenShown(); });
    }
    // Counts exact matches among the recorded call names, so a test can ask for once and not
    // merely for at least once.
    int callsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }

    // Members are destroyed in reverse order, so the loop, declared first, outlives the
    // controllers and screens below it.
    rt::testing::ManualLoop loop;
    brim::BrimLogCapture platformLog; // the platform client's request lines stay out of the output
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    // The default recorder notes calls instead of building screens. Tests that need real screens
    // swap game.screens and put this one back at the end.
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    PvPController pvp;
    QuizController quiz;
    SettingsController settings;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<EmailUsernameInputScreen> screen;
};

TEST_F(setup_e2e, ASeededPlayersNameIsCheckedAndTheChallengeAsksForAPlaylist)
{
    seedPlayer("setup_e2e_target");
    // Taken after the seeding, so the requests that created the player stay out of the checks.
    const int64_t mark = server.logMark();
    // The typed name differs from the seeded one in case only; the log below shows it arriving in
    // lower case.
    ASSERT_TRUE(typeAndGo("Setup_E2E_Target"));
    auto checks = server.log(mark, "game", "/user/check-login/");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].field("login").value_or(""), "setup_e2e_target");
    // The player exists: the challenge starts and its first state shows the picker.
    EXPECT_EQ(callsOf("showSelectGenreScreen") + callsOf("showSelectGenreScreenBeginner"), 1);
}

TEST_F(setup_e2e, AnUnknownAddressOffersTheInvitationAndADroppedCheckEndsInTheServerErrorPopup)
{
    ASSERT_TRUE(typeAndGo("nobody@nowhere.example"));
    ASSERT_FALSE(screens->popups.empty());
    EXPECT_EQ(screens->popups.back().title, "T(PLAYER_NOT_FOUND_POPUP_TITLE)");

    // The drop holds for each request to this path until the scripts are cleared, so trying again
    // would not get an answer either. The fixture's destructor clears it.
    server.script(testing::ScriptedReply("game", "/user/check-email/").dropped().untilCleared());
    game.popups.clear();
    ASSERT_TRUE(typeAndGo("someone@somewhere.example"));
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    ASSERT_TRUE(game.popups[0].callback);
    // Running the callback by hand stands for the player closing the popup, which leads back to
    // the new game screen.
    game.popups[0].callback();
    EXPECT_EQ(callsOf("showCreateGameScreen"), 1);
}

// As a player would: the new game screen the home screen's start button opens (through the
// controller call that button makes), its e-mail or user-name button, a seeded player's name and
// Go; the picker then shows and its first row asks the local server for the quiz.
TEST_F(setup_e2e, FromTheNewGameScreenANameLeadsToThePickerWhoseFirstRowAsksForTheQuiz)
{
    // The process id keeps the logins of separate runs apart when they meet the same server data.
    const std::string tag = std::to_string(::getpid());
    rt::Value me = seedPlayer("setup_e2e_picker_" + tag);
    seedPlayer("setup_e2e_picked_" + tag);
    // The placeholder id "me" gives way to the seeded player's id and token, as the requests below
    // are made in that player's name.
    game.userId = me.get("user").get("id").toString();
    game.user->setUserId(game.userId);
    game.user->setServerToken(me.get("user").get("token").toString());
    for (const char* id : {"1", "2", "3", "4"}) {
        auto g = std::make_shared<Genre>();
        g->createFromObject(
            rt::Value::object({{"genreId", id}, {"genreName", std::string("list ") + id}, {"activated", true}}));
        game.user->addGenre(g);
    }
    // The registry is emptied first, so the slots the real manager uses hold just what registerAll
    // puts there.
    ScreenRegistry::resetForTesting();
    SetupScreens::registerAll(ScreenRegistry::instance());
    auto manager = std::make_shared<ScreenManager>(stage);
    game.screens = manager;
    // A failed assertion inside the lambda leaves only the lambda. The test goes on after it,
    // which is why the next screen is asserted again after a tap.
    auto tap = [](const std::shared_ptr<rt::DisplayObject>& target) {
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
    };

    pvp.showCreateGameScreen();
    auto newGame = std::dynamic_pointer_cast<CreateGameScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(newGame);
    loop.stepFrames(1);
    // The button is found by its translated label and not by position, because the list's length
    // changes with the sources that are available.
    const std::string emailLabel = TranslationManager::getText("EMAIL_USERNAME_BTN");
    std::shared_ptr<rt::DisplayObject> emailButton;
    for (const auto& button : newGame->listButtons()) {
        auto label = std::dynamic_pointer_cast<rt::TextField>(button->getChildByName("textfield"));
        if (label && label->text() == emailLabel)
            emailButton = button;
    }
    tap(emailButton);
    auto input = std::dynamic_pointer_cast<EmailUsernameInputScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(input);
    loop.stepFrames(1);

    const int64_t mark = server.logMark();
    input->inputTextField()->text->setText("Setup_E2E_Picked_" + tag);
    tap(input->goButton());
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    auto checks = server.log(mark, "game", "/user/check-login/");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].field("login").value_or(""), "setup_e2e_picked_" + tag);

    auto picker = std::dynamic_pointer_cast<PickAPlaylistScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(picker) << "the challenge asks for a playlist";
    loop.stepFrames(1);
    ASSERT_FALSE(picker->rows().empty());
    ASSERT_EQ(picker->rows()[0].kind, "genre");
    ASSERT_FALSE(picker->currentGenres().empty());
    // Builds the list in the form the request uses: the ids 3, 1 and 4 give "3,1,4", and the check
    // below adds the brackets. The order counts, since the strings are compared whole.
    std::string offered;
    for (const auto& g : picker->currentGenres())
        offered += (offered.empty() ? "" : ",") + g->getId().value_or("");
    // Offer and first id are noted before the tap, so the expectation does not depend on what the
    // pick does to the screen.
    const std::string first = picker->currentGenres()[0]->getId().value_or("");
    tap(picker->rows()[0].clip);
    // The quiz request goes through the platform client; its answer gives the round its quiz.
    ASSERT_TRUE(quiz.pvpStateMachine());
    auto model = quiz.pvpStateMachine()->pvpModel();
    ASSERT_TRUE(loop->runUntil([&] { return model->currentQuiz != nullptr; }));
    auto quizzes = server.log(mark, "game", "/quiz/get/");
    ASSERT_EQ(quizzes.size(), 1u);
    EXPECT_EQ(quizzes[0].field("genreId").value_or(""), first);
    EXPECT_EQ(quizzes[0].field("suggestedGenres").value_or(""), "[" + offered + "]");

    // The real manager's screens leave the stage before the manager is replaced and the registry's
    // slots are emptied.
    while (stage->numChildren() > 0)
        stage->removeChildAt(0);
    game.screens = screens;
    ScreenRegistry::resetForTesting();
}

// On the best-match pager, as the controller opens it through the screen manager, a shuffle on
// the second page asks the local server for a replacement and that page then shows it.
TEST_F(setup_e2e, AShuffleOnPageTwoSendsItsRequestAndThePagerShowsTheNewOpponent)
{
    const std::string tag = std::to_string(::getpid());
    rt::Value me = seedPlayer("setup_e2e_shuffler_" + tag);
    // Four more players exist so that there can be a second page and still someone else to put on
    // it.
    for (int i = 0; i < 4; ++i)
        seedPlayer("setup_e2e_match_" + tag + "_" + std::to_string(i));
    game.userId = me.get("user").get("id").toString();
    game.user->setUserId(game.userId);
    game.user->setServerToken(me.get("user").get("token").toString());
    // The shuffle costs one power-up; the check at the end expects 2.
    game.user->setPowerups(3);
    ScreenRegistry::resetForTesting();
    SetupScreens::registerAll(ScreenRegistry::instance());
    auto manager = std::make_shared<ScreenManager>(stage);
    game.screens = manager;

    SessionController sessions; // hands the session token to the calls
    auto fetched = pvp.fetchAndProcessBestMatchesDetails();
    ASSERT_TRUE(loop->runUntil([&] { return fetched->isComplete(); }));
    ASSERT_TRUE(pvp.getBestMatches());
    ASSERT_GE(pvp.getBestMatches()->size(), 2u);
    pvp.showBestMatchesScreen(nullptr, "CreateGamePage");
    auto pager = std::dynamic_pointer_cast<BestMatchesScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(pager);
    loop.stepFrames(1);
    // Pages count from 0, so 1 is the second page. The current page is read straight away, with no
    // frame stepped in between.
    pager->scrollController()->scrollToPage(1, false);
    ASSERT_EQ(pager->currentPage(), 1);
    // Noted before the shuffle, because the answer overwrites entry 1 of the controller's list.
    const std::string replaced = (*pvp.getBestMatches())[1]->getOpponentId().value_or("");

    const int64_t mark = server.logMark();
    auto tap = [](const std::shared_ptr<rt::DisplayObject>& target) {
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
    };
    // A shuffle takes two taps on the panel: refreshButton, then shuffleButton a frame later.
    tap(ScreenLayout::findPart<>(pager->panels()[1], "refreshButton"));
    loop.stepFrames(1);
    tap(ScreenLayout::findPart<>(pager->panels()[1], "shuffleButton"));
    ASSERT_TRUE(pager->shuffleMatchLoadingOverlay());
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    // Having the answer is not enough to check the overlay: twice the text's display time passes
    // on the loop's clock before it must be gone.
    loop.advance(BestMatchesScreen::TEXT_DISPLAY_DURATION * 2);
    EXPECT_FALSE(pager->shuffleMatchLoadingOverlay());

    auto shuffles = server.log(mark, "game", "/best-matches/shuffle/");
    ASSERT_EQ(shuffles.size(), 1u);
    EXPECT_EQ(shuffles[0].field("opponentId").value_or(""), replaced);
    EXPECT_EQ(shuffles[0].field("userId").value_or(""), game.userId);
    const auto fresh = (*pvp.getBestMatches())[1];
    EXPECT_NE(fresh->getOpponentId().value_or(""), replaced);
    // The new opponent takes the old one's place and is not added as a further page, so panels and
    // matches still pair up by index.
    ASSERT_EQ(pager->panels().size(), pvp.getBestMatches()->size());
    // The dots in the path lead down through nested children, from the panel to the name field.
    auto name = ScreenLayout::findPart<rt::TextField>(pager->panels()[1], "panelInfoAnimation.info.oppName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), fresh->getName().value_or("?"));
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(game.user->powerups(), 2);

    while (stage->numChildren() > 0)
        stage->removeChildAt(0);
    game.screens = screens;
    ScreenRegistry::resetForTesting();
}

} // namespace
} // namespace brimble
