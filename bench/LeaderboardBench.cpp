// A frame of the live leaderboard of 1,000 players gliding, as the game makes it at 24 frames a
// second: the scroller's step (the list follows it) and the renderer drawing the 640 x 960 stage;
// beside the raw library painting one stage-sized picture, the least a frame of that size costs.
// Prints the frame's time and its share of the 41.7 ms budget.
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "live/display/LeaderboardScreen.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEvent.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayList.h"
#include "testing/core/FakeGame.h"
#include "testing/live/HeldStandings.h"
#include "testing/live/LiveArtStage.h"
#include "ui/scroll/ScrollController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchLibrary.h"
#include "BenchRatio.h"
#include "RawStagePaint.h"

namespace {

using namespace brimble;

constexpr int PLAYERS = 1000;
constexpr int ME = 500; // the player's own row, where the board opens
constexpr int WIDTH = 640;
constexpr int HEIGHT = 960;
constexpr double FRAME_MS = 1000.0 / 24;
// What a brisk glide moves the list in one frame.
constexpr double STEP = 60;

// A board of a thousand ranked players on the stage, opened at the player's own row.
struct Board {
    Board()
    {
        auto event = std::make_shared<LiveEvent>("board");
        for (int i = 0; i < PLAYERS; ++i) {
            // The signed-in player of the library is "me".
            const std::string id = i == ME ? "me" : "p" + std::to_string(i);
            auto user = brim::Brim::userService().processUserData(rt::Value::object({{"userId", rt::Value(id)},
                {"username", rt::Value(id)}, {"firstName", rt::Value("Player " + std::to_string(i))}}));
            event->_leaderboardEntries->push(
                rt::Value(std::make_shared<LeaderboardEntry>(user, std::nullopt, 100000 - 37 * i, i % 30, nullptr)));
        }
        brim::Brim::store().updateModel(event, false, false);
        screen = LeaderboardScreen::create();
        art.stage->addChild(screen);
        controller = std::make_shared<testing::HeldStandings>(screen, event);
        end = screen->leaderboardView().scrollController()->contentRect()->bottom() - screen->getScrollerHeight();
    }
    ~Board()
    {
        controller->dispose();
        art.stage->removeChildren();
        screen->destroy();
    }
    // The glide's next frame: down to the end of the list, then back up, and so on.
    void glide()
    {
        auto& scroller = *screen->leaderboardView().scrollController();
        const double at = scroller.scrollPosition().y;
        if (at + STEP * direction > end || at + STEP * direction < 0)
            direction = -direction;
        scroller.moveContentFromDeltaXY(0, STEP * direction, FRAME_MS, 4, 4, false);
    }
    void draw() { renderer.drawInto(*frame, *art.stage, nullptr, nullptr, nullptr, false, "normal"); }

    testing::FakeGame game;
    testing::LiveArtStage art;
    std::shared_ptr<LeaderboardScreen> screen;
    std::shared_ptr<testing::HeldStandings> controller;
    std::shared_ptr<rt::BitmapData> frame {rt::BitmapData::create(WIDTH, HEIGHT, false, 0xFFFFFFFF)};
    Renderer renderer;
    double end {0};
    double direction {1};
};

void BM_LeaderboardScrollFrame(benchmark::State& state)
{
    Board board;
    for (auto _ : state) {
        board.glide();
        board.draw();
        benchmark::DoNotOptimize(board.frame->getPixel32(0, 0));
    }
}
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMillisecond);

void BM_RawLibraryStagePaint(benchmark::State& state)
{
    brimble::bench::RawStagePaint raw(WIDTH, HEIGHT);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.paint());
}
BENCHMARK(BM_RawLibraryStagePaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The players have no pictures, which the picture manager notes for each: not timed here.
    brimble::Logger::setConsole([](const std::string&) {});
    brimble::bench::Library library;
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // Goal 10: a dozen rows of text over pictures and badges drawn anew each frame at a new place,
    // where the base copies one picture. What a player sees is the share of the frame's budget.
    times.printRatio("BM_LeaderboardScrollFrame", "BM_RawLibraryStagePaint", 10);
    {
        // What the display list's every frame visits, on the stage or off it (the board kept in
        // the history once the player went on).
        Board board;
        const std::size_t objects = rt::DisplayList::liveObjects(), clips = rt::DisplayList::liveClips();
        const std::size_t art = board.screen->leaderboardView().rowArtCount();
        board.art.stage->removeChild(board.screen);
        std::printf("the board holds %zu rows' art: %zu display objects live, %zu clips; once it leaves the stage, "
                    "%zu and %zu\n",
            art, objects, clips, rt::DisplayList::liveObjects(), rt::DisplayList::liveClips());
    }
    if (auto frame = times.time("BM_LeaderboardScrollFrame"))
        std::printf(
            "a scrolling frame of the 1,000-player board takes %.1f ms, %.0f %% of the %.1f ms budget at 24 fps\n",
            *frame, 100 * *frame / FRAME_MS, FRAME_MS);
    return 0;
}
