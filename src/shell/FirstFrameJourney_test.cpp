// A fresh phone's start in a window (SDL's dummy driver) while every local service holds its
// replies back: the loading screens must not wait for the servers. The window's first frame is
// the splash, not the bare stage's colour before it, and the intro's loading screen that follows
// is drawn while still no answer has come.
#include "shell/Program.h"

#include "app/main/Main.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "core/log/Logger.h"
#include "core/log/Milestones.h"
#include "platform/native/halves/AirPushNotification.h"
#include "runtime/display/BitmapData.h"
#include "runtime/loop/ManualLoop.h"
#include "shell/SdlWindow.h"
#include "shell/WholeGameJourneyTesting.h"
#include "testing/DevServer.h"
#include "testing/SettledGame.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

namespace fs = std::filesystem;

// Long enough that no reply comes while the test looks, even on a loaded machine: the loading
// screens stand a few frames after the first request, well under a second of it.
constexpr int HELD_MS = 4000;
// The splash's background, and the intro's background and logo.
constexpr std::uint32_t SPLASH = 0x2B1B4A;
constexpr std::uint32_t INTRO = 0xE8F0F4;
constexpr std::uint32_t LOGO = 0x00A1D6;

// The share of the frame's pixels within a few levels of the colour on each channel.
double share(const rt::BitmapData& frame, std::uint32_t rgb)
{
    auto near = [rgb](std::uint32_t p) {
        for (int shift : {16, 8, 0}) {
            int a = int((p >> shift) & 0xFF), b = int((rgb >> shift) & 0xFF);
            if (a - b > 24 || b - a > 24)
                return false;
        }
        return true;
    };
    std::size_t hits = 0;
    for (std::uint32_t p : frame.pixels())
        hits += near(p) ? 1 : 0;
    return frame.pixels().empty() ? 0 : double(hits) / double(frame.pixels().size());
}

// The environment variable as it was, put back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

class FirstFrameJourney : public ::testing::Test {
protected:
    FirstFrameJourney()
        : server(testing::DevServer::shared())
    {
        std::string pattern = (fs::temp_directory_path() / "brimble-first-frame-XXXXXX").string();
        EXPECT_TRUE(mkdtemp(pattern.data()));
        run = pattern;
        server.clearScripts();
        mark = server.logMark();
        testing::useLocalServers(settings, server, run);
        settings.device = "iPhone5";
        program = std::make_unique<Program>(settings, CommandLine {}, loop.loop());
        program->setStartHook(testing::startWholeGame);
    }
    ~FirstFrameJourney() override
    {
        if (HasFailure())
            for (const auto& line : printed.lines())
                std::fprintf(stderr, "%s\n", line.c_str());
        server.clearScripts();
        if (auto stage = program ? program->stage() : nullptr)
            stage->removeChildren();
        native::AirPushNotification::sharedInstance().setGateway({});
        testing::settleGameWork(loop.loop());
        program.reset();
        fs::remove_all(run);
    }

    bool pump(const std::function<bool()>& done, int frames = 400) { return testing::pumpFrames(loop, done, frames); }
    std::string answered() const
    {
        std::string list;
        for (const auto& request : server.log(mark))
            list += " " + request.service + request.path;
        return list;
    }

    ScopedEnv video {"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio {"SDL_AUDIODRIVER", "dummy"};
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    fs::path run;
    int64_t mark {0};
    Settings settings;
    std::unique_ptr<Program> program;
    testing::PrintedLines printed;
};

TEST_F(FirstFrameJourney, TheLoadingScreensAreDrawnBeforeTheServersAnswer)
{
    for (const char* service : {"game", "platform", "realtime", "music", "storage", "sdk", "web", "social"})
        server.script(testing::ScriptedReply(service, "*").withDelay(HELD_MS).untilCleared());
    program->start();
    SdlWindow* window = program->window();
    ASSERT_NE(window, nullptr);

    // A frame comes before the splash is decoded: the window leaves it undrawn, as nothing but the
    // stage's colour would show.
    loop.stepFrames(1);
    ASSERT_TRUE(pump([&] { return window->framesDrawn() > 0; }));
    auto first = window->readBack();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(share(*first, SPLASH), 0.5) << "the first frame is the splash";
    EXPECT_EQ(answered(), "");

    ASSERT_TRUE(pump([&] {
        auto frame = window->readBack();
        return Main::introIsVisible() && frame && share(*frame, INTRO) > 0.5;
    })) << "got as far as "
        << Logger::lastMilestone();
    EXPECT_GT(share(*window->readBack(), LOGO), 0.02) << "the intro's logo";
    // The game's calls are out, and wait on the servers.
    EXPECT_FALSE(brim::BrimServerRequest::currentCalls().empty());
    EXPECT_EQ(answered(), "") << "answered before the loading screen was drawn";

    // A fresh phone's sign-up stands without them too; once they answer, the version check passes.
    ASSERT_TRUE(pump([&] {
        if (!printed.contains("[Milestone] - gameReady"))
            return false;
        auto container = AuthNavigationContainer::instance();
        return container && container->currentScreen();
    })) << "got as far as "
        << Logger::lastMilestone();
    EXPECT_EQ(answered(), "");
    server.clearScripts();
    EXPECT_TRUE(pump([&] { return printed.contains(Milestones::CHECK_VERSION_SUCCESS); }, 2000));
}

} // namespace
} // namespace brimble
