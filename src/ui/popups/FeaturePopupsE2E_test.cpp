/*
 * Drives the feature popups through a real ScreenManager, with requests going to local servers
 * instead of the live ones. The fixture resets the global state, points the settings at those
 * servers, registers the popups and installs handlers for navigation and pictures. A test takes a
 * mark in the server log, acts on the manager, pumps the loop until the request shows up, then
 * checks the entries logged from that mark. The destructor takes the global hooks down again, so
 * that tests can follow one another in one process.
 */
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/QuizController.h"
#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "runtime/display/Loader.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "ui/ScreenLayout.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/notifications/AchievementNotification.h"
#include "ui/popups/FeaturePopUps.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/SocialFeaturePopUp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

using testing::DevServer;

// The feature popups against the local servers: what they send to the game server and the
// pictures they take from the storage service.
class feature_popups_e2e : public ::testing::Test {
protected:
    // Works on process-wide statics, so the order counts: the reset comes first, or it would wipe
    // what is set up here, and the manager must exist before registerAll hands it on.
    feature_popups_e2e()
        : server(DevServer::shared())
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        Logger::setConsole([](const std::string&) {});
        TranslationManager::importTextForLocale("en");
        UIUtils::stageWidth = 960;
        UIUtils::stageHeight = 1440;
        UIUtils::scaleRatio = 1.5;
        UIUtils::stage = stage;
        // The local servers present certificates of their own authority, so requests need its file
        // to verify them.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        GameConfig::setStorageUrl(server.url("storage"));
        game.network = &network;
        game.serverCalls = calls;
        // Feeds the call manager a version answer by hand, naming the local game server as
        // serverUrl, so the tests need not fetch one first.
        calls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        manager = std::make_shared<ScreenManager>(stage);
        game.screens = manager;
        FeaturePopUps::registerAll(manager);
        // Records the address in `opened` in place of a browser. The lambda holds a raw `this`, so
        // the destructor must remove it before the fixture goes.
        rt::setNavigationHandler(
            [this](const rt::URLRequest& request, const std::string&) { opened.push_back(request.url()); });
        // Pictures come over the network as the program fetches them.
        rt::Loader::setDecoder(ImageDecoder::loaderDecoder());
        rt::Loader::setFetcher(ImageFetcher::fetcher());
    }
    // Undoes the setup in a safe order: calls in flight finish while the handlers and the manager
    // still exist, then the hooks are cleared, and the final reset runs once the fixture has let
    // go of its manager.
    ~feature_popups_e2e() override
    {
        // The list of current calls is static, so a call left open here would still be in it when
        // the next test starts.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::setNavigationHandler(nullptr);
        rt::Loader::setFetcher(nullptr);
        rt::Loader::setDecoder(nullptr);
        manager.reset();
        rt::URLRequestDefaults::setCAFile("");
        rt::testing::resetAll();
    }

    // Lets the network deliver and the frames run until `done` or 20 s of it.
    bool pump(const std::function<bool()>& done)
    {
        // 400 rounds of 50 ms make the 20 s. Each round serves the network first and steps one
        // frame only if the condition still fails, so a test leaves as soon as it holds.
        for (int i = 0; i < 400 && !done(); ++i) {
            loop->runUntil(done, 50);
            if (!done())
                loop.stepFrames(1);
        }
        // Asked once more, so a condition that came true in the very last frame still counts.
        return done();
    }
    std::vector<testing::LoggedRequest> requests(int64_t mark, const char* service, const std::string& path) const
    {
        return server.log(mark, service, path);
    }
    // Searches depth first and returns the first banner in child order. A null or childless object
    // ends its branch, because the failed cast leaves `container` null and the loop is skipped.
    static std::shared_ptr<AchievementNotification> banner(const std::shared_ptr<rt::DisplayObject>& from)
    {
        if (auto found = std::dynamic_pointer_cast<AchievementNotification>(from))
            return found;
        auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
        for (int i = 0; container && i < container->numChildren(); ++i) {
            if (auto found = banner(container->getChildAt(i)))
                return found;
        }
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the loop outlives everything
    // declared below it.
    rt::testing::ManualLoop loop;
    DevServer& server;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(960, 1440);
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SoundManager sounds;
    QuizController quiz;
    std::shared_ptr<ServerCallManager> calls {std::make_shared<ServerCallManager>()};
    std::shared_ptr<ScreenManager> manager;
    std::vector<std::string> opened;
};

TEST_F(feature_popups_e2e, TheMapYesButtonCountsTheVenueOnTheGameServer)
{
    // Taken before the popup opens, so requests logged by earlier tests are not counted.
    const auto mark = server.logMark();
    manager->showSocialFeaturePopUp("showMapVenue", false,
        rt::Value::object({{"venue",
            rt::Value::object(
                {{"name", "Blue Note"}, {"city", "New York"}, {"region", "NY"}, {"country", "United States"}})}}),
        nullptr);
    auto popup = std::dynamic_pointer_cast<SocialFeaturePopUp>(manager->getCurrentPopUp());
    ASSERT_TRUE(popup);
    auto yes = ScreenLayout::findPart(popup->content(), "yesButton");
    ASSERT_TRUE(yes);
    yes->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    // Name, city, region and country are joined in that order with a plus for each space. No
    // pumping comes before this check: the address must be opened within the click itself.
    EXPECT_EQ(opened,
        std::vector<std::string>({"https://maps.google.com/?q=Blue+Note+New+York+NY+United+States&num=1&z=15"}));
    // Unlike the navigation, the counter travels over the network, so the loop has to run before
    // the log can show it.
    ASSERT_TRUE(pump([&] { return !requests(mark, "game", "/analytics/increment-counter/").empty(); }));
    auto counted = requests(mark, "game", "/analytics/increment-counter/");
    // An ASSERT, since the lines below index the first entry and would read past an empty vector.
    // It also catches a click that is counted twice.
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].status, 200);
    EXPECT_EQ(counted[0].field("counter"), "bandsintown_showVenueOnMap");
}

TEST_F(feature_popups_e2e, TheBannerTakesItsPictureFromTheAchievementFolder)
{
    struct Case {
        const char* image;
        int status;
        int pictures;
    };
    // The first picture exists and must end as one child of the slot. The second is answered with
    // 404 and must leave the slot empty.
    for (const Case& c : {Case {"achievement-quizzer-1", 200, 1}, Case {"no-such-badge", 404, 0}}) {
        // A new mark per case keeps the first case's request out of the second one's log.
        const auto mark = server.logMark();
        manager->queueAchievementNotification("Quizzer: I", c.image);
        auto shown = banner(stage);
        ASSERT_TRUE(shown) << c.image;
        const std::string path = std::string("/images/achievements/80x80/") + c.image;
        // Waits for the log entry and for the open calls to drain, as the server may log a request
        // before the client has dealt with its answer.
        ASSERT_TRUE(pump([&] {
            return !requests(mark, "storage", path).empty() && ServerCall::CURRENT_CALLS().empty();
        })) << c.image;
        EXPECT_EQ(requests(mark, "storage", path).front().status, c.status) << c.image;
        auto slot = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
            ScreenLayout::findPart(shown->animation(), "content.achievement.imageContainer.image"));
        ASSERT_TRUE(slot) << c.image;
        // The picture arrives on the loop after its bytes.
        if (c.pictures > 0)
            pump([&] { return slot->numChildren() >= c.pictures; });
        // Gives a late or unwanted child time to appear; without it the zero expected in the 404
        // case could pass just because the check came too early.
        loop.stepFrames(2);
        loop->runUntilIdle();
        EXPECT_EQ(slot->numChildren(), c.pictures) << c.image;
        // The banner plays out and leaves before the next one.
        for (int i = 0; i < 300 && manager->isAchievementNotificationDisplayed(); ++i)
            loop.stepFrames(1);
        // After at most 300 frames the banner must be gone, or the search in the next case could
        // find this one again.
        EXPECT_FALSE(manager->isAchievementNotificationDisplayed());
    }
}

} // namespace
} // namespace brimble
