// The device services of the simulated iPhone inside one process, against the local servers: a
// clip played by the native clip player, and the messaging app's store page opened in the
// desktop's browser when the app is not installed.
#include "shell/SimulatedPhone.h"

#include "platform/MobileAppsUtil.h"
#include "platform/native/AirAACPlayer.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/halves/AirFlurry.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Connects the simulated phone to the shared local server and a fake game for each test. Much of
// what it sets up is process-wide, so the destructor has to put it back for whichever test runs
// next.
class DeviceServicesJourney : public ::testing::Test {
protected:
    DeviceServicesJourney()
        : server(testing::DevServer::shared())
    {
        // Clears what earlier tests left behind before anything is installed; doing it later could
        // undo the setup below.
        rt::testing::resetAll();
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        IGame::setInstance(&game);
        Settings settings;
        settings.webUrl = server.url("web");
        setUpSimulatedPhone(settings, true);
        // The desktop's browser: it asks for the page it is handed.
        native::SimulatedDevice::current().opener = [this](const std::string& url) {
            // Recorded before the load starts, so a test can check the address without waiting for
            // the network.
            opened.push_back(url);
            auto loader = rt::URLLoader::create();
            loader->addEventListener(rt::Event::COMPLETE, [this] { ++pages; });
            loader->load(rt::URLRequest(url));
            // Holds a reference to the loader beyond this call, so the test can read its data once
            // the page has arrived.
            loaders.push_back(loader);
        };
    }
    ~DeviceServicesJourney() override
    {
        // The completion listeners capture this fixture, so the loaders are let go first, while
        // its members still exist.
        loaders.clear();
        rt::testing::resetAll();
        setUpSimulatedPhone(Settings {}, true);
        native::SimulatedDevice::reset();
        native::AirFlurry::sharedInstance().reset();
        rt::NativeExtensionRegistry::clear();
        rt::Trace::setFilter(nullptr);
        // The game is a member of this fixture, so the global pointer must be cleared before it is
        // destroyed.
        IGame::setInstance(nullptr);
        rt::Capabilities::useProfile("Desktop");
        rt::URLRequestDefaults::setCAFile("");
    }
    // Runs the loop until the condition holds, giving up after 200 rounds. Time moves on by 100
    // only after a round that did not meet it, at most 20000 in total. The condition is called
    // repeatedly, so it must have no side effects.
    bool pump(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i) {
            loop->runUntil(done, 50);
            if (!done())
                loop.advance(100);
        }
        // Asked once more because the last advance may have met the condition.
        return done();
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    testing::FakeGame game;
    std::vector<std::string> opened;
    std::vector<std::shared_ptr<rt::URLLoader>> loaders;
    int pages {0};
};

TEST_F(DeviceServicesJourney, AClipPlaysThroughTheNativeClipPlayer)
{
    auto& sink = rt::media::AudioOutput::nullSink();
    // The sink is shared by the process, so starts from earlier playback would spoil the count
    // below.
    sink.clearStarts();
    auto player = AirAACPlayer::create(server.url("storage") + "/samples/aac/stereo/10s/3.m4a");
    std::string error;
    player->addEventListener(AirAACPlayer::AAC_PLAYER_ERROR, [&](rt::Event&) { error = "failed"; });
    player->load();
    // Waits for the end of loading rather than for readiness, so a failed load ends the wait at
    // once and the next check reports it.
    ASSERT_TRUE(pump([&] { return player->state() != AirAACPlayer::STATE_LOADING; }));
    ASSERT_EQ(player->state(), AirAACPlayer::STATE_READY) << error;
    player->play(0);
    loop.advance(500);
    // The silent sink heard the whole clip start at its beginning, once.
    ASSERT_EQ(sink.starts().size(), 1u);
    EXPECT_NEAR(sink.starts()[0].lengthMs, 10000, 50);
    EXPECT_DOUBLE_EQ(sink.starts()[0].startMs, 0);
    // The loop moved on by 500 since play; the bound of 400 leaves some slack for the start.
    EXPECT_GE(player->progress(), 400);
    player->dispose();
}

TEST_F(DeviceServicesJourney, TheMessagingAppMissingItsStorePageOpens)
{
    ASSERT_FALSE(MobileAppsUtil::hasInstalledNatterly());
    // Taken before the launch, so the log query below sees only requests made from here on.
    const int64_t mark = server.logMark();
    MobileAppsUtil::launchNatterly(std::string("/chat/contact/42"));
    const std::string page = MobileAppsUtil::APPLE_APP_STORE_URL_PREFIX + MobileAppsUtil::NATTERLY_FREE_APPLE_ID;
    // Checked before the loop is pumped: the opener has to be called within the launch itself.
    EXPECT_EQ(opened, std::vector<std::string> {page});
    // The page counter rises only on the loader's COMPLETE event, so its data can be read after
    // this.
    ASSERT_TRUE(pump([&] { return pages == 1; }));
    auto requests = server.log(mark, "web", "/app/id" + MobileAppsUtil::NATTERLY_FREE_APPLE_ID);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].status, 200);
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_NE(loaders[0]->data().toString().find(MobileAppsUtil::NATTERLY_FREE_APPLE_ID), std::string::npos)
        << "the page names the app";
    // Comparing the whole list also proves that no other event was logged.
    EXPECT_EQ(game.events, std::vector<std::string> {"Launch Natterly Store"});
}

} // namespace
} // namespace brimble
