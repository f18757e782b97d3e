// The screens between games against the local servers, headless, as a player meets them after a
// game: the server's settings pick the screen, a tap ends it and the flow goes home; the playlist
// offer asks the game server and the storage; a campaign on the quiz shows the sponsored screen;
// and a whole round against the bot, left from its result screen, meets the tip and goes home.
#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/StorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"
#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "runtime/display/Loader.h"
#include "runtime/json/JSON.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/GameServerPlayer.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/InterstitialTestStage.h"
#include "testing/ui/QuizRoundE2E.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/interstitials/BuyPlaylistInterstitial.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/interstitials/PlaylistInterstitialScreen.h"
#include "ui/interstitials/PromptInterstitials.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/screens/result/QuizResultScreen.h"

namespace brimble {
namespace {

// The screen between games as the game's screen manager builds it: by the class registry from
// the table entry.
std::shared_ptr<rt::Sprite> interstitialScreenOf(const std::shared_ptr<Interstitial>& interstitial)
{
    // The entry names its class in displayClass, so registerAll() must have run before. An unknown
    // name, or a record that cannot create, gives null, which callers treat as no screen.
    const rt::ClassInfo* info = rt::ClassInfo::forName(interstitial->displayClass);
    if (!info || !info->canCreate())
        return nullptr;
    // The entry travels as the single argument, which the factory from declareScreen() casts back
    // to an Interstitial.
    return std::dynamic_pointer_cast<rt::Sprite>(info->create({rt::Value(interstitial)}));
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text)
{
    // Matches a part of a line, so "Displaying interstitial" also finds "Displaying interstitial:
    // tipShuffle".
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
}

// The version check the game makes at start; its answer carries the server's interstitials.
rt::Value checkVersion(ServerCallManager& calls, rt::testing::ManualLoop& loop)
{
    rt::Value answer;
    bool done = false;
    calls.checkVersion([&](const rt::Value& v) {
        answer = v;
        done = true;
    });
    // The answer comes over the network, so the loop is run until the callback has set the flag.
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(loop->runUntil([&] { return done; }));
    return answer;
}

// Shows the screens between games as the game's screen manager does: built by the class registry
// from the table entry, or from the registry's slot for the sponsored playlist, and put on stage.
class StagingScreens : public testing::RecordingScreenManager {
public:
    explicit StagingScreens(std::shared_ptr<rt::Stage> stage)
        : _stage(std::move(stage))
    {
    }
    std::shared_ptr<rt::Sprite> showInterstitial(const std::shared_ptr<Interstitial>& interstitial) override
    {
        auto screen = interstitialScreenOf(interstitial);
        // When no screen can be built, the one shown before stays on the stage and in current.
        return screen ? put(screen) : nullptr;
    }
    std::shared_ptr<rt::Sprite> showPlaylistInterstitial(
        const std::shared_ptr<PlaylistInterstitial>& interstitial) override
    {
        // Filled by registerAll(); an empty slot gives null and leaves the stage as it is.
        auto& slot = ScreenRegistry::instance().PlaylistInterstitialScreen;
        return slot.factory ? put(slot.factory(interstitial)) : nullptr;
    }
    // The screen put on the stage last; tests cast it to the type they expect, and a wrong type
    // fails as null.
    std::shared_ptr<rt::Sprite> current;

private:
    std::shared_ptr<rt::Sprite> put(std::shared_ptr<rt::Sprite> screen)
    {
        // The old screen leaves first, so no two of them are on the stage together. The new one is
        // stored before it is added, so code that runs on its arrival already finds it in current.
        if (current)
            _stage->removeChild(current);
        current = screen;
        if (screen)
            _stage->addChild(screen);
        return screen;
    }
    std::shared_ptr<rt::Stage> _stage;
};

// Joins the real call manager, storage and interstitial screens to the local servers, and stands
// in for the challenge flow with one listener. Tests change what the servers answer, show a screen
// and check the recorded events, game calls and server logs.
class interstitial_screens_e2e : public testing::InterstitialTestStage {
protected:
    interstitial_screens_e2e()
        : server(testing::DevServer::shared())
    {
        // Keeps the console lines for loggedLine(), which is how a test learns which entry was
        // chosen.
        Logger::setConsole([this](const std::string& line) { logLines.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        GameConfig::setStorageUrl(server.url("storage"));
        brim::LocalDatabase::setStorageManager(std::make_shared<brim::StorageManager>());
        game.storage = std::make_shared<brim::StorageManager>();
        game.screens = staging;
        game.serverCalls = std::make_shared<ServerCallManager>();
        game.user = std::make_shared<User>();
        // Has to come before a test shows anything: both the lookup by class name and the slot for
        // the sponsored playlist depend on it.
        InterstitialScreens::registerAll(ScreenRegistry::instance());
        // Pictures come over the network as the program fetches them.
        rt::Loader::setDecoder(ImageDecoder::loaderDecoder());
        rt::Loader::setFetcher(ImageFetcher::fetcher());
        // The challenge flow after a game: it waits for the interstitial's end, then goes home.
        _flow = Listener<>::create([this] { game.showMainScreen(); });
        // With this listener added flowIsWaiting() is true, so closing a screen announces it and
        // the announcement goes home. Without it close() would ask the screen manager for the
        // previous screen instead.
        QuizController::userHasClosedInterstitial().add(_flow);
    }
    ~interstitial_screens_e2e() override
    {
        // The server is shared between tests, so settings left in place would pick a screen for
        // the next one.
        server.control("POST", "/game/settings", R"({"interstitials":null,"advertisedPlaylists":null})");
        stage->removeChildren();
        // Calls still under way are run to their end before the fetcher, the decoder and the
        // storage are taken away below.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::Loader::setFetcher(nullptr);
        rt::Loader::setDecoder(nullptr);
        PictureManager::resetImages();
        brim::LocalDatabase::setStorageManager(nullptr);
    }
    // Asks the server anew each time, so settings posted just before the call are in the answer.
    rt::Value versionAnswer() { return checkVersion(*game.serverCalls, loop); }
    // A seeded player past the first game, signed in to the game server.
    void signIn(const std::string& username)
    {
        versionAnswer();
        rt::Value record = testing::signInNewPlayer(server, *game.serverCalls, username,
            [this](const std::function<bool()>& done) { return loop->runUntil(done); });
        // A failed ASSERT leaves only this helper; the test that called it goes on, with the
        // failure recorded.
        ASSERT_TRUE(record.isObject());
        game.userId = record.get("id").toString();
        game.user->setUserId(game.userId);
        game.user->setServerToken(record.get("token").toString());
    }
    // The manager with the entries the server's settings name.
    std::unique_ptr<InterstitialManager> managerFor(const std::string& entries)
    {
        // The entries are spliced in as raw JSON, so they must be a complete array:
        // [{"id":"tipShuffle"}] is sent as {"interstitials":[{"id":"tipShuffle"}]}.
        server.control("POST", "/game/settings", R"({"interstitials":)" + entries + "}");
        // The counter is raised before use, so the first player of a test is screens_e2e_1.
        signIn("screens_e2e_" + std::to_string(++players));
        auto manager = std::make_unique<InterstitialManager>(InterstitialsDefinition::getInterstitials());
        // Uses a fresh version check made after the sign-in; the answer to the one inside signIn()
        // is not used.
        manager->updateInterstitialsFromBackend(versionAnswer().get("interstitials"), false);
        return manager;
    }
    bool loggedLine(const std::string& text) const { return anyLineHas(logLines, text); }

    testing::DevServer& server;
    brim::testing::StorageTestDirectory dirs;
    // The stage belongs to the base fixture, which is constructed before this member, so it can be
    // passed on here.
    std::shared_ptr<StagingScreens> staging {std::make_shared<StagingScreens>(stage)};
    std::vector<std::string> logLines;
    SessionController sessionController;
    InterstitialController controller;
    PvPController pvp;
    int players {0};

private:
    Listener<>::Ref _flow;
};

TEST_F(interstitial_screens_e2e, TheTipAfterAGameEndsWithItsOkAndTheHomeScreen)
{
    // Held to the end of the test, although the controller is never handed it directly.
    auto manager = managerFor(R"([{"id":"tipShuffle","period":0,"periodVip":0,"priority":1,"offset":-1,"params":{}}])");
    game.user->setPowerups(3);
    controller.showInterstitial();
    EXPECT_TRUE(loggedLine("Displaying interstitial: tipShuffle"));
    auto tip = std::dynamic_pointer_cast<PromptInterstitial>(staging->current);
    ASSERT_TRUE(tip);
    tap(find(tip->content(), "button"));
    EXPECT_TRUE(logged("Interstitial Action tipShuffle"));
    // The whole list is compared, so a second trip home or any other recorded game call fails the
    // test too.
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
    // Read back from storage, which shows that the one display was saved and not merely counted in
    // memory.
    EXPECT_EQ(game.storage->loadObject(InterstitialManager::HISTORY_FILE_URI).get("count").toNumber(), 1);
}

TEST_F(interstitial_screens_e2e, ThePlaylistOfferAsksTheGameServerAndTheStorage)
{
    signIn("screens_e2e_offer");
    InterstitialManager manager(InterstitialsDefinition::getInterstitials());
    // Taken before the screen is shown, so that requests made during sign-in are not counted.
    const int64_t mark = server.logMark();
    auto screen = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
    // The content is not there at once, so the loop runs until it exists; only then is the request
    // count checked.
    ASSERT_TRUE(loop->runUntil([&] { return static_cast<bool>(screen->content()); }));
    EXPECT_EQ(server.log(mark, "game", "/interstitial/playlists/").size(), 1u);
    // Runs the loop until the storage log has a path that starts with the prefix. Searching
    // backwards from position 0 can match only at the start: "/albums/cover/1" counts,
    // "/x/albums/cover" does not.
    auto asked = [&](const std::string& prefix) {
        return loop->runUntil([&] {
            for (const auto& entry : server.log(mark, "storage"))
                if (entry.path.rfind(prefix, 0) == 0)
                    return true;
            return false;
        });
    };
    EXPECT_TRUE(asked("/albums/cover")) << "the album covers";

    EXPECT_TRUE(asked("/images/facebookBig/cover")) << "the large cover";
    EXPECT_TRUE(logged("Display Interstitial buyPlaylist"));
}

TEST_F(interstitial_screens_e2e, ACampaignOnTheQuizShowsTheSponsoredScreen)
{
    signIn("screens_e2e_campaign");
    server.control("POST", "/game/players/" + game.userId,
        R"({"nextQuizCampaign":{"image":"https://example.invalid/images/campaigns/campaign-summer.png","ref":"summer","facebookUrl":"","twitterLogin":"brimble"}})");
    auto status = std::make_shared<PvPStatus>();
    // The campaign is stored on the player and read back from the server, so the quiz gets it in
    // the form the server delivers and not as a literal of the test.
    status->setQuiz(std::make_shared<Quiz>(rt::Value::object({{"genreId", "2"}, {"genreName", "Hits"},
        {"interstitial",
            rt::JSON::parse(server.control("GET", "/game/players/" + game.userId, "")).get("nextQuizCampaign")}})));
    // Must be set before showInterstitial(): the campaign reaches the controller through the quiz
    // of the active status. No interstitial manager is created in this test.
    pvp.setActivePvpStatus(status);
    const int64_t mark = server.logMark();
    controller.showInterstitial();
    auto sponsored = std::dynamic_pointer_cast<PlaylistInterstitialScreen>(staging->current);
    ASSERT_TRUE(sponsored);
    EXPECT_TRUE(logged("Show Playlist Interstitial Screen"));
    // The view is reported over the network, so the log is polled. The ASSERT also guarantees an
    // entry for the index 0 used next.
    ASSERT_TRUE(
        loop->runUntil([&] { return !server.log(mark, "game", "/campaign/featured-playlist/log-event/").empty(); }));
    EXPECT_EQ(
        server.log(mark, "game", "/campaign/featured-playlist/log-event/")[0].field("type").value_or(""), "interView");
    // Calls the close handler directly, so the test does not need to find the button's art.
    sponsored->clickClose();
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
}

TEST_F(interstitial_screens_e2e, AnEntryTheGameDoesNotKnowShowsNothing)
{
    // The server names an entry that the local definitions lack, so there is nothing to choose
    // from.
    auto manager
        = managerFor(R"([{"id":"notInTheTable","period":0,"periodVip":0,"priority":1,"offset":-1,"params":{}}])");
    controller.showInterstitial();
    EXPECT_TRUE(logged("No interstitial at the end of a challenge"));
    EXPECT_FALSE(staging->current);
    // The flow must not hang when nothing is shown: home is reached within the call, with no tap.
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
}

// The screens of a round, then the screen between games on the same stage.
class RoundThenInterstitialScreens : public testing::QuizRoundScreens {
public:
    using QuizRoundScreens::QuizRoundScreens;
    std::shared_ptr<rt::Sprite> showInterstitial(const std::shared_ptr<Interstitial>& entry) override
    {
        // Assigned even when nothing could be built, so a null here tells the test that no screen
        // was shown. Unlike StagingScreens, the round's own screen is not removed first.
        interstitial = interstitialScreenOf(entry);
        if (interstitial)
            stage->addChild(interstitial);
        return interstitial;
    }
    void clearAll()
    {
        // A screen that has already left the stage has no parent, so the removal is skipped and
        // only the reference is dropped.
        if (interstitial && interstitial->parent())
            interstitial->parent()->removeChild(interstitial);
        interstitial.reset();
        clear();
    }
    std::shared_ptr<rt::Sprite> interstitial;
};

// A player past the first game plays a round of a challenge against the local servers' bot on the
// real quiz and result screens; the server's settings name the screen that follows the round.
class interstitial_screens_round_e2e : public testing::QuizRoundE2E {
protected:
    interstitial_screens_round_e2e()
    {
        // One object under two pointers: rounds gives access to the interstitial, while screens
        // and the game see the base type.
        rounds = std::make_shared<RoundThenInterstitialScreens>(stage);
        screens = rounds;
        game.screens = screens;
        // Supplies the real result screen, whose buttons the test needs to leave the round.
        screens->resultScreenFactory = [](const std::shared_ptr<QuizPresenter>& presenter, const rt::Value& highscore,
                                           bool filtered, bool first, bool resumed) -> std::shared_ptr<rt::Sprite> {
            return QuizResultScreen::create(presenter, highscore, filtered, first, resumed);
        };
        // This static state outlives a fixture, so it is reset before the screens are registered
        // and a manager is made; otherwise an earlier test could affect the choice or the count.
        brim::LocalDatabase::resetForTesting();
        game.storage = std::make_shared<brim::StorageManager>();
        InterstitialManager::resetForTesting();
        InterstitialScreens::registerAll(ScreenRegistry::instance());
    }
    ~interstitial_screens_round_e2e() override
    {
        server.control("POST", "/game/settings", R"({"interstitials":null})");
        // The screens go before the manager, so none of them is still on the stage when it is
        // destroyed.
        rounds->clearAll();
        manager.reset();
    }
    // The game's start: the version check hands the server's interstitials to the manager.
    void startGameWith(const std::string& entries)
    {
        // Posted before the version check, since that answer is what fills the manager.
        server.control("POST", "/game/settings", R"({"interstitials":)" + entries + "}");
        manager = std::make_unique<InterstitialManager>(InterstitialsDefinition::getInterstitials());
        const rt::Value answer = checkVersion(*calls, loop);
        ASSERT_TRUE(answer.get("isRightVersion").toBoolean());
        manager->updateInterstitialsFromBackend(answer.get("interstitials"), false);
    }
    bool frames(const std::function<bool()>& done, int most = 600)
    {
        // Checks before each step and once more after the last, so a condition met by the final
        // frame still counts. With most = 1 the condition is tested, one frame runs and it is
        // tested again.
        for (int i = 0; i < most && !done(); ++i)
            loop.stepFrames(1);
        return done();
    }
    void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        ASSERT_TRUE(target);
        // Dispatched on the target itself, so neither its position nor anything drawn over it
        // matters.
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    bool event(const std::string& name) const
    {
        // Compares the whole name, unlike anyLineHas(), which accepts a part of a line.
        return std::find(game.events.begin(), game.events.end(), name) != game.events.end();
    }

    brim::testing::StorageTestDirectory dirs;
    std::shared_ptr<RoundThenInterstitialScreens> rounds;
    InterstitialController interstitials;
    std::unique_ptr<InterstitialManager> manager;
};

TEST_F(interstitial_screens_round_e2e, LeavingTheResultsOfARoundShowsTheTipAndItsOkGoesHome)
{
    startGameWith(R"([{"id":"tipShuffle","period":0,"periodVip":0,"priority":1,"offset":-1,"params":{}}])");
    // Set on the server only; the local user gets the value through a later refresh, which the
    // check after the round confirms.
    server.control("POST", "/game/players/" + game.userId, R"({"powerups":3})");
    startRandomChallenge();
    ASSERT_TRUE(pumpToQuizBegin()) << popup();
    // Five pairs go in and five results must come back, so a question that was missed stops the
    // test here.
    ASSERT_EQ(tapFiveQuestions({{true, 1200}, {false, 1800}, {true, 1100}, {true, 2500}, {false, 1400}}).size(), 5u);
    awaitResultPost();
    auto result = std::dynamic_pointer_cast<QuizResultScreen>(screens->current);
    ASSERT_TRUE(result) << "the round ends on the result screen";
    // The results are still up, and the interstitial must wait until the player leaves them.
    EXPECT_FALSE(anyLineHas(logged, "Displaying interstitial"));
    EXPECT_EQ(game.user->powerups(), 3) << "the session refresh after the round brings the seeded power-ups";

    // The player leaves the results by the outro's button once it shows.
    bool shown = false;
    // Added before any further frame is stepped, so the event cannot pass unnoticed.
    result->gameOutro->addEventListener("ACTION_BUTTON_DISPLAYED", [&] { shown = true; });
    ASSERT_TRUE(frames([&] { return shown; }));
    tap(ScreenLayout::findPart<>(result->gameOutro, "nextButton"));
    EXPECT_FALSE(rounds->interstitial) << "the buttons of the next challenge come first";
    // They slide in beside the home button, which leaves.
    ASSERT_TRUE(result->nextChallengeButtonsContainer);
    const auto buttons = result->nextChallengeButtonsContainer;
    // The container lets its children take clicks only once mouseChildren is true, so this waits
    // for the buttons to be ready.
    ASSERT_TRUE(frames([&] { return buttons->mouseChildren(); }));
    tap(buttons->getChildAt(0));
    EXPECT_TRUE(anyLineHas(logged, "Displaying interstitial: tipShuffle"));
    auto tip = std::dynamic_pointer_cast<PromptInterstitial>(rounds->interstitial);
    ASSERT_TRUE(tip) << "the tip is on the stage";
    EXPECT_EQ(state(), "PvpStatePostPlayQuiz") << "the flow waits for the tip";
    // Zero before the tap and one after it show that the tip's button, and nothing earlier, takes
    // the player home.
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showMainScreen"), 0);

    tap(ScreenLayout::findPart(tip->content(), "button"));
    EXPECT_TRUE(event("Interstitial Action tipShuffle"));
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showMainScreen"), 1);
    // The tap carries the announcement to the waiting state, which leaves PvpStatePostPlayQuiz
    // within the same call; no frame is stepped in between.
    EXPECT_EQ(state(), "PvpStateFinished");
    EXPECT_EQ(game.storage->loadObject(InterstitialManager::HISTORY_FILE_URI).get("count").toNumber(), 1);
}

} // namespace
} // namespace brimble
