// The screens between games against the local servers, headless, as a player meets them after a
// game: the server's settings pick the screen, a tap ends it and the flow goes home; the playlist
// offer asks the game server and the storage; a campaign on the quiz shows the sponsored screen.
#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/datastore/StorageTestDirectory.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"
#include "runtime/json/JSON.h"
#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "runtime/display/Loader.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/GameServerPlayer.h"
#include "ui/PictureManager.h"
#include "ui/interstitials/BuyPlaylistInterstitial.h"
#include "ui/interstitials/InterstitialManager.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/interstitials/InterstitialTestStage.h"
#include "ui/interstitials/InterstitialsDefinition.h"
#include "ui/interstitials/PlaylistInterstitialScreen.h"
#include "ui/interstitials/PromptInterstitials.h"
#include "ui/popups/ScreenRegistry.h"

namespace brimble {
namespace {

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
        const rt::ClassInfo* info = rt::ClassInfo::forName(interstitial->displayClass);
        if (!info || !info->canCreate())
            return nullptr;
        return put(std::dynamic_pointer_cast<rt::Sprite>(info->create({rt::Value(interstitial)})));
    }
    std::shared_ptr<rt::Sprite> showPlaylistInterstitial(const std::shared_ptr<PlaylistInterstitial>& interstitial) override
    {
        auto& slot = ScreenRegistry::instance().PlaylistInterstitialScreen;
        return slot.factory ? put(slot.factory(interstitial)) : nullptr;
    }
    std::shared_ptr<rt::Sprite> current;

private:
    std::shared_ptr<rt::Sprite> put(std::shared_ptr<rt::Sprite> screen)
    {
        if (current)
            _stage->removeChild(current);
        current = screen;
        if (screen)
            _stage->addChild(screen);
        return screen;
    }
    std::shared_ptr<rt::Stage> _stage;
};

class interstitial_screens_e2e : public testing::InterstitialTestStage {
protected:
    interstitial_screens_e2e()
        : server(testing::DevServer::shared())
    {
        Logger::setConsole([this](const std::string& line) { logLines.push_back(line); });
        User::resetForTesting();
        InterstitialManager::resetForTesting();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        GameConfig::setStorageUrl(server.url("storage"));
        brim::LocalDatabase::resetForTesting();
        brim::LocalDatabase::setStorageManager(std::make_shared<brim::StorageManager>());
        brim::Store::resetForTesting();
        game.storage = std::make_shared<brim::StorageManager>();
        game.screens = staging;
        game.serverCalls = std::make_shared<ServerCallManager>();
        game.user = std::make_shared<User>();
        InterstitialScreens::registerAll(ScreenRegistry::instance());
        // Pictures come over the network as the program fetches them.
        rt::Loader::setDecoder(ImageDecoder::loaderDecoder());
        rt::Loader::setFetcher(ImageFetcher::fetcher());
        // The challenge flow after a game: it waits for the interstitial's end, then goes home.
        _flow = Listener<>::create([this] { game.showMainScreen(); });
        QuizController::userHasClosedInterstitial().add(_flow);
    }
    ~interstitial_screens_e2e() override
    {
        server.control("POST", "/game/settings", R"({"interstitials":null,"advertisedPlaylists":null})");
        stage->removeChildren();
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::Loader::setFetcher(nullptr);
        rt::Loader::setDecoder(nullptr);
        PictureManager::resetImages();
        brim::LocalDatabase::setStorageManager(nullptr);
        InterstitialManager::resetForTesting();
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        GameConfig::resetForTesting();
        User::resetForTesting();
        Logger::resetForTesting();
    }
    rt::Value versionAnswer()
    {
        rt::Value answer;
        bool done = false;
        game.serverCalls->checkVersion([&](const rt::Value& v) {
            answer = v;
            done = true;
        });
        EXPECT_TRUE(loop->runUntil([&] { return done; }));
        return answer;
    }
    // A seeded player past the first game, signed in to the game server.
    void signIn(const std::string& username)
    {
        versionAnswer();
        rt::Value record = testing::signInNewPlayer(
            server, *game.serverCalls, username, [this](const std::function<bool()>& done) { return loop->runUntil(done); });
        ASSERT_TRUE(record.isObject());
        game.userId = record.get("id").toString();
        game.user->setUserId(game.userId);
        game.user->setServerToken(record.get("token").toString());
    }
    // The manager with the entries the server's settings name.
    std::unique_ptr<InterstitialManager> managerFor(const std::string& entries)
    {
        server.control("POST", "/game/settings", R"({"interstitials":)" + entries + "}");
        signIn("screens_e2e_" + std::to_string(++players));
        auto manager = std::make_unique<InterstitialManager>(InterstitialsDefinition::getInterstitials());
        manager->updateInterstitialsFromBackend(versionAnswer().get("interstitials"), false);
        return manager;
    }
    bool loggedLine(const std::string& text) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    }

    testing::DevServer& server;
    brim::testing::StorageTestDirectory dirs;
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
    auto manager = managerFor(R"([{"id":"tipShuffle","period":0,"periodVip":0,"priority":1,"offset":-1,"params":{}}])");
    game.user->setPowerups(3);
    controller.showInterstitial();
    EXPECT_TRUE(loggedLine("Displaying interstitial: tipShuffle"));
    auto tip = std::dynamic_pointer_cast<PromptInterstitial>(staging->current);
    ASSERT_TRUE(tip);
    tap(find(tip->content(), "button"));
    EXPECT_TRUE(logged("Interstitial Action tipShuffle"));
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
    EXPECT_EQ(game.storage->loadObject(InterstitialManager::HISTORY_FILE_URI).get("count").toNumber(), 1);
}

TEST_F(interstitial_screens_e2e, ThePlaylistOfferAsksTheGameServerAndTheStorage)
{
    signIn("screens_e2e_offer");
    InterstitialManager manager(InterstitialsDefinition::getInterstitials());
    const int64_t mark = server.logMark();
    auto screen = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
    ASSERT_TRUE(loop->runUntil([&] { return static_cast<bool>(screen->content()); }));
    EXPECT_EQ(server.log(mark, "game", "/interstitial/playlists/").size(), 1u);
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
    status->setQuiz(std::make_shared<Quiz>(rt::Value::object({{"genreId", "2"}, {"genreName", "Hits"},
        {"interstitial", rt::JSON::parse(server.control("GET", "/game/players/" + game.userId, "")).get("nextQuizCampaign")}})));
    pvp.setActivePvpStatus(status);
    const int64_t mark = server.logMark();
    controller.showInterstitial();
    auto sponsored = std::dynamic_pointer_cast<PlaylistInterstitialScreen>(staging->current);
    ASSERT_TRUE(sponsored);
    EXPECT_TRUE(logged("Show Playlist Interstitial Screen"));
    ASSERT_TRUE(loop->runUntil([&] { return !server.log(mark, "game", "/campaign/featured-playlist/log-event/").empty(); }));
    EXPECT_EQ(server.log(mark, "game", "/campaign/featured-playlist/log-event/")[0].field("type").value_or(""), "interView");
    sponsored->clickClose();
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
}

TEST_F(interstitial_screens_e2e, AnEntryTheGameDoesNotKnowShowsNothing)
{
    auto manager = managerFor(R"([{"id":"notInTheTable","period":0,"periodVip":0,"priority":1,"offset":-1,"params":{}}])");
    controller.showInterstitial();
    EXPECT_TRUE(logged("No interstitial at the end of a challenge"));
    EXPECT_FALSE(staging->current);
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
}

} // namespace
} // namespace brimble
