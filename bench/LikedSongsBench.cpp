// A scrolling frame of the liked-songs screen with 1,000 songs: the list moved by a flick's step and
// the row pool recycled (the rows' stage positions read, rows leaving one end refilled and moved to
// the other), beside a plain loop over the pool's 14 rows computing their stage y.
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/ManualLoop.h"
#include "ui/UIUtils.h"
#include "ui/screens/profile/LikedSongScreen.h"
#include "ui/scroll/ScrollController.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"

namespace {

constexpr int SONGS = 1000;
constexpr double STEP = 90; // what a flick moves the list in one frame

struct Likes {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<brimble::LikedSongScreen> screen;
    double y {0};
    double direction {1};

    Likes()
    {
        // The rows' songs have no covers, which the picture manager notes each time: not timed here.
        brimble::Logger::setConsole([](const std::string&) {});
        brimble::UIUtils::stageWidth = 640;
        brimble::UIUtils::stageHeight = 960;
        brimble::UIUtils::scaleRatio = 1;
        brimble::TranslationManager::init();
        brimble::WidgetBases::registerAll(brimble::SymbolLibrary::instance());
        stage = rt::Stage::create(640, 960);
        brimble::UIUtils::stage = stage;
        rt::Value data = rt::Value::newArray();
        rt::Value total = rt::Value::newArray();
        for (int i = 0; i < SONGS; ++i) {
            std::string id = "like" + std::to_string(i);
            data.asArray()->push(rt::Value::object(
                {{"id", id}, {"title", "Song " + std::to_string(i)}, {"artist", "Artist " + std::to_string(i % 37)}}));
            total.asArray()->push(id);
        }
        auto details = std::make_shared<brimble::ProfileDetails>(
            rt::Value::object({{"id", "p1"}, {"likes", rt::Value::object({{"data", data}, {"total", total}})}}));
        screen = brimble::LikedSongScreen::create(details);
        stage->addChild(screen);
    }
    ~Likes()
    {
        stage->removeChildren();
        screen.reset();
        brimble::ProfileDetails::emptySharedSongs();
        brimble::UIUtils::resetForTesting();
    }
    // Down the list by a flick's step each frame, and back up from its end.
    void next()
    {
        const double end = SONGS * brimble::LikedSongScreen::ITEM_HEIGHT - 960;
        y += direction * STEP;
        if (y > end || y < 0) {
            direction = -direction;
            y += 2 * direction * STEP;
        }
    }
};

void BM_LikedSongsScrollFrame(benchmark::State& state)
{
    Likes likes;
    for (auto _ : state) {
        likes.next();
        likes.screen->scrollController()->scrollToXY(0, likes.y, false);
        if (likes.direction > 0)
            likes.screen->checkElementToMoveBackward();
        else
            likes.screen->checkElementToMoveUpward();
    }
}
BENCHMARK(BM_LikedSongsScrollFrame)->Unit(benchmark::kMicrosecond);

// The same step of the list, then each of the 14 rows' stage y, nothing refilled or moved.
void BM_PlainFourteenRows(benchmark::State& state)
{
    Likes likes;
    const auto& rows = likes.screen->likedSongsPool();
    const auto& container = likes.screen->itemsContainer();
    double sum = 0;
    for (auto _ : state) {
        likes.next();
        likes.screen->scrollController()->scrollToXY(0, likes.y, false);
        for (const auto& row : rows)
            sum += container->localToGlobal(rt::Point(0, row->y())).y;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PlainFourteenRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_LikedSongsScrollFrame", "BM_PlainFourteenRows", 2);
    return 0;
}
