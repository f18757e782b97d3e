// The home screen with 200 challenges: a frame that needs no relayout (the visible-row window over
// the 200 standard rows), a scrolling frame of the turn sections (rows realised and pooled as the
// list moves) and a full relayout, beside a plain loop over the same 200 rows that computes each
// row's stage bounds and visibility.
#include "art/SymbolLibrary.h"
#include "art/widgets/PvpListElement.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/CarouselController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/MemoryStorage.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/CarouselDefinitions.h"
#include "ui/screens/home/PvpListScreen.h"
#include "ui/scroll/ScrollController.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int ROWS = 200;

struct Home {
    rt::testing::ManualLoop loop;
    brimble::testing::FakeGame game;
    std::shared_ptr<brimble::SessionProxy> session {std::make_shared<brimble::SessionProxy>()};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<brimble::PvpListScreen> screen;

    explicit Home(bool turnSections)
    {
        // Lines the screen logs would be timed with it.
        brimble::Logger::setConsole([](const std::string&) {});
        // The rows ask the platform library for their opponents' chats and pictures.
        brim::testing::configureOffline(loop.loop());
        brimble::UIUtils::stageWidth = 640;
        brimble::UIUtils::stageHeight = 960;
        brimble::UIUtils::scaleRatio = 1;
        brimble::TranslationManager::init();
        brimble::WidgetBases::registerAll(brimble::SymbolLibrary::instance());
        stage = rt::Stage::create(640, 960);
        brimble::UIUtils::stage = stage;
        game.userId = "me";
        game.sessionProxy = session;
        game.storage = std::make_shared<brimble::testing::MemoryStorage>();
        game.carousel = std::make_shared<brimble::CarouselController>(brimble::CarouselDefinitions::getPool());
        if (turnSections)
            game.enabledTests = {"newSuggestedFriendsBottom"};
        brimble::SessionProxy::PvPStatusList list;
        for (int i = 0; i < ROWS; ++i) {
            rt::Value quiz
                = rt::Value::object({{"createdBy", i % 2 ? "me" : "o"}, {"currentState", "secondPlayerTurn"}});
            auto status = std::make_shared<brimble::PvPStatus>();
            // Appended, not "o" + ...: GCC 12 warns falsely of an overlapping copy on the short literal.
            std::string opponent = "o";
            opponent += std::to_string(i);
            status->initWithObject(rt::Value::object({{"quiz", quiz}, {"opponentName", "Player " + std::to_string(i)},
                {"aId", "me"}, {"bId", opponent}, {"aGlobalScore", 1}, {"bGlobalScore", 2}}));
            list.push_back(status);
        }
        session->setPvpStatusArray(std::move(list));
        screen = brimble::PvpListScreen::create();
        stage->addChild(screen);
        screen->refreshPvpList({});
        loop.stepFrames(2);
    }
    ~Home()
    {
        stage->removeChild(screen);
        screen->clearEventListeners();
        screen.reset();
        brimble::SuggestedFriends::resetForTesting();
        brimble::UIUtils::resetForTesting();
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }
};

void BM_IdleFrame(benchmark::State& state)
{
    Home home(false);
    for (auto _ : state)
        home.screen->onEnterFrame();
}
BENCHMARK(BM_IdleFrame);

void BM_PlainVisibilityLoop(benchmark::State& state)
{
    Home home(false);
    const auto& rows = home.screen->pvpCells();
    for (auto _ : state) {
        int visible = 0;
        for (const auto& row : rows) {
            const rt::Rectangle b = row->getBounds(home.stage.get());
            const bool inside = b.y >= 0 && b.y + b.height <= 960;
            row->setVisible(inside);
            visible += inside;
        }
        benchmark::DoNotOptimize(visible);
    }
}
BENCHMARK(BM_PlainVisibilityLoop);

void BM_ScrollingTurnSections(benchmark::State& state)
{
    Home home(true);
    auto& scroller = *home.screen->scrollController();
    double y = 500;
    for (auto _ : state) {
        y = y > 12000 ? 500 : y + 120;
        scroller.scrollTo(rt::Point(0, y), false);
        home.screen->onEnterFrame();
    }
    benchmark::DoNotOptimize(home.screen->realisedRowCount());
}
BENCHMARK(BM_ScrollingTurnSections);

void BM_Relayout(benchmark::State& state)
{
    Home home(false);
    for (auto _ : state)
        home.screen->updateLayout();
}
BENCHMARK(BM_Relayout);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_IdleFrame", "BM_PlainVisibilityLoop", 2);
    times.printRatio("BM_ScrollingTurnSections", "BM_PlainVisibilityLoop");
    times.printRatio("BM_Relayout", "BM_PlainVisibilityLoop");
    // Per frame, against the 41.7 ms a frame has at 24 frames a second.
    constexpr double FRAME_US = 1e6 / 24;
    for (const char* name : {"BM_IdleFrame", "BM_PlainVisibilityLoop", "BM_ScrollingTurnSections", "BM_Relayout"}) {
        if (auto t = times.time(name))
            std::printf(
                "%s: %.1f us a frame, %.2f %% of the frame budget\n", name, *t / 1000, 100 * (*t / 1000) / FRAME_US);
    }
    // A relayout happens while the player looks at the list: it must leave most of the frame free.
    constexpr double RELAYOUT_GOAL_MS = 8;
    if (auto t = times.time("BM_Relayout"))
        std::printf("BM_Relayout: %.2f ms a relayout (goal <= %.0f ms)\n", *t / 1e6, RELAYOUT_GOAL_MS);
    return 0;
}
