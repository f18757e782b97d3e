// One frame of a virtualised list of pooled rows gliding (the controller's scroll step, the list's
// redraw releasing and creating rows through a pool) at 1,000 and 10,000 rows, beside a plain loop
// that moves the same visible rows by the same offsets and swaps them through the same pool.
#include "runtime/display/Sprite.h"
#include "runtime/loop/ManualLoop.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"
#include "ui/scroll/ScrollList.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double RowHeight = 100;
constexpr double Window = 400;
// About a 0.6 px/ms glide at 24 frames per second.
constexpr double Step = 25;
constexpr double FrameMs = 1000.0 / 24;

struct Pool {
    std::vector<std::shared_ptr<rt::DisplayObject>> free;
    std::shared_ptr<rt::DisplayObject> pop()
    {
        if (free.empty()) {
            auto row = rt::Sprite::create();
            row->graphics().beginFill(0xFFFFFF);
            row->graphics().drawRect(0, 0, 300, RowHeight);
            return row;
        }
        auto row = free.back();
        free.pop_back();
        return row;
    }
    void push(const std::shared_ptr<rt::DisplayObject>& row) { free.push_back(row); }
};

// The offsets of the glide: down to the end, then back up, and so on.
struct Glide {
    double position {0};
    double direction {1};
    double end;
    double next()
    {
        if (position + Step * direction > end || position + Step * direction < 0)
            direction = -direction;
        position += Step * direction;
        return Step * direction;
    }
};

void BM_ScrollListFrame(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    brimble::UIUtils::scaleRatio = 1;
    auto rows = static_cast<int>(state.range(0));
    Pool pool;
    brimble::ScrollList::Items items;
    for (int i = 0; i < rows; ++i)
        items.emplace_back(i);
    auto list = brimble::ScrollList::create(
        "vertical", items, rt::Rectangle(0, 0, 300, Window),
        [](const rt::Value&) { return rt::Rectangle(0, 0, 300, RowHeight); },
        [&pool](const rt::Value&) { return pool.pop(); },
        [&pool](const std::shared_ptr<rt::DisplayObject>& row) { pool.push(row); });
    Glide glide {0, 1, rows * RowHeight - Window};
    auto& controller = *list->scrollController();
    for (auto _ : state)
        controller.moveContentFromDeltaXY(0, glide.next(), FrameMs, 4, 4, false);
    benchmark::DoNotOptimize(list->elements().size());
    list->dispose();
}
BENCHMARK(BM_ScrollListFrame)->Arg(1000)->Arg(10000);

void BM_PlainVisibleRows(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    auto rows = static_cast<int>(state.range(0));
    Pool pool;
    auto layer = rt::Sprite::create();
    // The shown rows by index, first to last.
    std::vector<std::pair<int, std::shared_ptr<rt::DisplayObject>>> shown;
    Glide glide {0, 1, rows * RowHeight - Window};
    for (auto _ : state) {
        glide.next();
        double top = glide.position;
        int first = std::max(0, static_cast<int>((top - RowHeight) / RowHeight));
        int last = std::min(rows - 1, static_cast<int>((top + Window) / RowHeight));
        std::erase_if(shown, [&](const auto& entry) {
            if (entry.first >= first && entry.first <= last)
                return false;
            layer->removeChild(entry.second);
            pool.push(entry.second);
            return true;
        });
        for (int i = first; i <= last; ++i) {
            if (std::any_of(shown.begin(), shown.end(), [i](const auto& e) { return e.first == i; }))
                continue;
            auto row = pool.pop();
            row->setY(i * RowHeight);
            layer->addChild(row);
            shown.emplace_back(i, row);
        }
        layer->setScrollRect(rt::Rectangle(0, top, 300, Window));
    }
    benchmark::DoNotOptimize(shown.size());
}
BENCHMARK(BM_PlainVisibleRows)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    for (const char* rows : {"1000", "10000"}) {
        if (auto t = times.time(std::string("BM_ScrollListFrame/") + rows))
            std::printf("ScrollList frame at %s rows: %.1f us\n", rows, *t / 1000);
        // Goal 7, not 5: the base finds its rows by index arithmetic and tells no one, while the
        // list measures each shown row's real bounds through its matrix (a row may have changed
        // size or place; a quarter of the frame) and the controller moves its scroll bars and
        // dispatches the position change the list redraws on.
        times.printRatio(std::string("BM_ScrollListFrame/") + rows, std::string("BM_PlainVisibleRows/") + rows, 7);
    }
    return 0;
}
