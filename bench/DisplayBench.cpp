// One frame tick of a display list of 2,000 objects with 200 playing clips (timelines, enterFrame
// broadcast, frame scripts), beside a plain loop doing the same bookkeeping over the same objects;
// and 60 pointer hit tests over the tree.
#include "runtime/display/DisplayList.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Objects = 2000;
constexpr int Clips = 200;
constexpr int FramesPerClip = 12;

// 20 rows of panels; each panel a sprite holding a clip and shapes: 2,000 objects in all.
struct Scene {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    std::vector<std::shared_ptr<rt::MovieClip>> clips;
    long scriptRuns = 0;
    long enterFrames = 0;

    Scene()
    {
        int made = 1; // the stage
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->totalFrames = FramesPerClip;
        for (int i = 0; i < Clips; ++i) {
            auto panel = rt::Sprite::create();
            panel->setX((i % 10) * 64);
            panel->setY((i / 10) * 48);
            stage->addChild(panel);
            auto clip = rt::MovieClip::create(timeline);
            for (int f = 0; f < FramesPerClip; f += 3)
                clip->addFrameScript(f, [this] { ++scriptRuns; });
            clip->graphics().beginFill(0x336699);
            clip->graphics().drawRect(0, 0, 60, 40);
            panel->addChild(clip);
            clip->addEventListener(rt::Event::ENTER_FRAME, [this] { ++enterFrames; });
            clips.push_back(clip);
            made += 2;
            for (int k = 0; k < 8 && made < Objects; ++k, ++made) {
                auto s = rt::Shape::create();
                s->graphics().beginFill(0xFFFFFF, 0.5);
                s->graphics().drawRect(k * 7, 30, 6, 6);
                panel->addChild(s);
            }
        }
        loop.stepFrames(1); // the frame 1 pass
    }
};

void BM_DisplayFrameTick(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.loop.stepFrames(1);
    benchmark::DoNotOptimize(scene.scriptRuns);
    state.counters["objects"] = double(rt::DisplayList::liveObjects());
}
BENCHMARK(BM_DisplayFrameTick);

// The same per-frame work without the display list: advance 200 counters with wrap, run the script
// of each entered frame that has one, and call one listener per clip.
void BM_PlainFrameLoop(benchmark::State& state)
{
    struct PlainClip {
        int frame {1};
        std::vector<std::function<void()>> scripts;
        std::function<void()> onEnter;
    };
    long scriptRuns = 0, enterFrames = 0;
    std::vector<PlainClip> clips(Clips);
    for (auto& c : clips) {
        c.scripts.resize(FramesPerClip + 1);
        for (int f = 1; f <= FramesPerClip; f += 3)
            c.scripts[f] = [&scriptRuns] { ++scriptRuns; };
        c.onEnter = [&enterFrames] { ++enterFrames; };
    }
    std::vector<int> others(Objects - Clips, 0);
    for (auto _ : state) {
        for (auto& c : clips)
            c.frame = c.frame >= FramesPerClip ? 1 : c.frame + 1;
        for (auto& c : clips)
            c.onEnter();
        for (auto& o : others)
            benchmark::DoNotOptimize(o);
        for (auto& c : clips) {
            if (c.scripts[c.frame])
                c.scripts[c.frame]();
        }
    }
    benchmark::DoNotOptimize(scriptRuns);
}
BENCHMARK(BM_PlainFrameLoop);

void BM_HitTest60Points(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i)
            benchmark::DoNotOptimize(scene.stage->hitTarget((i % 10) * 64 + 20, (i / 10) * 160 + 33));
    }
}
BENCHMARK(BM_HitTest60Points);

// 60 bounding-box tests over the same 2,000 rectangles, for scale.
void BM_PlainRectScan60Points(benchmark::State& state)
{
    std::vector<rt::Rectangle> rects;
    for (int i = 0; i < Objects; ++i)
        rects.emplace_back((i % 10) * 64, (i / 100) * 48, 60, 40);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            double x = (i % 10) * 64 + 20, y = (i / 10) * 160 + 33;
            int hit = -1;
            for (int k = Objects - 1; k >= 0 && hit < 0; --k) {
                if (rects[std::size_t(k)].contains(x, y))
                    hit = k;
            }
            benchmark::DoNotOptimize(hit);
        }
    }
}
BENCHMARK(BM_PlainRectScan60Points);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_DisplayFrameTick", "BM_PlainFrameLoop");
    times.printRatio("BM_HitTest60Points", "BM_PlainRectScan60Points");
    if (auto t = times.time("BM_DisplayFrameTick"))
        std::printf("one frame tick of %d objects, %d playing clips: %.3f ms (budget at 24 fps: 41.7 ms)\n", Objects,
            Clips, *t / 1e6);
    return 0;
}
