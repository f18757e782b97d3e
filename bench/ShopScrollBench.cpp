// The shop's long playlist grid (695 and 3,000 playlists) scrolled through 200 frames: the list's
// own per-frame step (row bounds to the stage, cells taken from and given back to the shared pool
// and filled), beside a plain loop over the same rows that converts the same bounds and swaps
// cells through the same pool.
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/Store.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/NoModelDatabase.h"
#include "ui/UIUtils.h"
#include "ui/shop/PlaylistListItem.h"
#include "ui/shop/VerticalPlaylistList.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "BenchRatio.h"

namespace {

constexpr int FRAMES = 200;
constexpr double STEP = 90; // what a flick moves the list in one frame

struct Grid {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::unique_ptr<brimble::MusicShopController> catalogue;
    std::shared_ptr<brimble::VerticalPlaylistList> list;

    explicit Grid(std::size_t playlists)
    {
        brimble::UIUtils::stageWidth = 640;
        brimble::UIUtils::stageHeight = 960;
        brimble::UIUtils::scaleRatio = 1;
        brimble::TranslationManager::init();
        brimble::WidgetBases::registerAll(brimble::SymbolLibrary::instance());
        brim::Store::resetForTesting();
        brim::Store::instance().setDatabase(std::make_shared<brimble::testing::NoModelDatabase>());
        stage = rt::Stage::create(640, 960);
        brimble::UIUtils::stage = stage;
        catalogue = std::make_unique<brimble::MusicShopController>();
        catalogue->loadHardcodedInformations();
        // The built-in catalogue, repeated up to the size asked for.
        const auto all = catalogue->playlists();
        auto shown = std::make_shared<brimble::VerticalPlaylistList::PlaylistList>();
        for (std::size_t i = 0; i < playlists; ++i)
            shown->push_back(all[i % all.size()]);
        list = brimble::VerticalPlaylistList::create(shown);
        stage->addChild(list);
    }
    ~Grid()
    {
        if (list->parent())
            stage->removeChild(list);
        list.reset();
        brimble::PlaylistListItem::resetForTesting();
        catalogue.reset();
        brim::Store::resetForTesting();
        brimble::UIUtils::resetForTesting();
    }
    // The list's position at a frame: down the content and back to the top.
    double next(double& y) const
    {
        y -= STEP;
        if (y < -(list->getContentHeight() - 960))
            y = 0;
        return y;
    }
};

void BM_GridScroll(benchmark::State& state)
{
    Grid grid(static_cast<std::size_t>(state.range(0)));
    double y = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < FRAMES; ++frame) {
            grid.list->setY(grid.next(y));
            grid.list->onUpdate();
        }
    }
}
BENCHMARK(BM_GridScroll)->Arg(695)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The same rows' bounds converted to the stage and cells swapped through the same pool, placed
// but not filled.
void BM_PlainRowLoop(benchmark::State& state)
{
    Grid grid(static_cast<std::size_t>(state.range(0)));
    // The list's rows, the list itself off the stage; the loop keeps its own cells per row.
    const std::vector<brimble::PlaylistRowDefinition> rows = grid.list->rows();
    grid.stage->removeChild(grid.list);
    auto holder = rt::Sprite::create();
    grid.stage->addChild(holder);
    std::vector<std::array<std::shared_ptr<brimble::PlaylistListItem>, 3>> cells(rows.size());
    double y = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < FRAMES; ++frame) {
            holder->setY(grid.next(y));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const double top = holder->localToGlobal(rows[r].top).y;
                const double bottom = holder->localToGlobal(rows[r].bottom).y;
                const bool visible = bottom > 0 && top < 960;
                auto& row = cells[r];
                if (visible && !row[0]) {
                    for (std::size_t k = 0; k < 3; ++k) {
                        if (!rows[r].playlists[k])
                            continue;
                        row[k] = brimble::PlaylistListItem::take();
                        row[k]->setX(brimble::VerticalPlaylistList::FIRST_X
                            + brimble::VerticalPlaylistList::X_STEP * static_cast<double>(k));
                        row[k]->setY(rows[r].top.y);
                        holder->addChild(row[k]);
                    }
                } else if (!visible && row[0]) {
                    for (auto& cell : row) {
                        if (!cell)
                            continue;
                        holder->removeChild(cell);
                        brimble::PlaylistListItem::push(cell);
                        cell = nullptr;
                    }
                }
            }
        }
    }
    for (auto& row : cells)
        for (auto& cell : row)
            if (cell) {
                holder->removeChild(cell);
                brimble::PlaylistListItem::push(cell);
            }
    grid.stage->removeChild(holder);
}
BENCHMARK(BM_PlainRowLoop)->Arg(695)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_GridScroll/695", "BM_PlainRowLoop/695", 3);
    times.printRatio("BM_GridScroll/3000", "BM_PlainRowLoop/3000", 3);
    return 0;
}
