// Every screen of the census, shown with the local servers' data on the largest phone's stage
// (iPhone6Plus, 1242 x 2208): the first frame a window's renderer draws of it once it stands, and
// its steady frame, the median of thirty with the loop's clock moving a frame between them. A
// steady frame is the window's work: it asks the renderer whether the stage could show otherwise
// and draws only then, and only where it changed, so a still screen's frame is that question and
// an animated one's the drawing of what moved; beside it stands the stage drawn anew each time,
// whatever changed. The raw library painting one stage-sized picture, the least a frame of that
// size costs, takes turns with the frames in the same process, so that a loaded machine moves
// both sides of the ratio. Prints the ten slowest of each, and every other showing that misses,
// with the goal it must meet: a frame at most twice the raw paint, the first at most 16.7 ms (one
// frame at 60 fps).
#include "CensusShowings.h"
#include "testing/census/Census.h"
#include "testing/journeys/Journeys.h"

#include "app/game/Game.h"
#include "render/PixelMemory.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/geom/Matrix.h"
#include "shell/Program.h"
#include "testing/DevServer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "ChangedAreaDrawing.h"
#include "RawStagePaint.h"

namespace {

namespace fs = std::filesystem;
using namespace brimble;
using namespace brimble::testing;

constexpr const char* DEVICE = "iPhone6Plus";
constexpr int WIDTH = 1242;
constexpr int HEIGHT = 2208;
constexpr double FRAME_GOAL_RAW_PAINTS = 2;
// Where the raw paint was not measured (a filter that leaves it out).
constexpr double FRAME_GOAL_MS = 8;
constexpr double FIRST_GOAL_MS = 16.7;

struct Measure {
    std::string showing;
    double firstMs {0};
    // The window's steady frame, and the stage drawn anew each frame.
    double frameMs {0};
    double redrawMs {0};
    // The raw paint measured between this showing's frames.
    double rawMs {0};
    int framesDrawn {0};
    int frames {0};
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsOf(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One area's showings, measured in this process; one line each to `out`.
void measureArea(
    const CensusArea& area, std::size_t limit, int frames, const std::string& only, bool warm, const fs::path& out)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("bench-" + area.name, server, censusPlayer(area, server, seeded, DEVICE));
    player.collectFindings(true);
    player.start();
    player.waitForScreen(area.player == CensusArea::Player::Returning ? "PvpListScreen" : "AuthWelcomeScreen", 90000);
    Census census(player, server, seeded);
    std::ofstream lines(out);
    // The window's work each frame: the stage drawn into a surface of its size, by a renderer of
    // its own (its caches are the window's, not the snapshots'), when it could show otherwise.
    Renderer renderer;
    cairo_surface_t* surface = PixelMemory::imageSurface(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT);
    cairo_t* cr = cairo_create(surface);
    bench::RawStagePaint raw(WIDTH, HEIGHT);
    auto draw = [&] {
        renderer.drawStage(*player.stage(), cr, rt::Matrix());
        cairo_surface_flush(surface);
    };
    for (std::size_t i = 0; i < area.showings.size() && i < limit; ++i) {
        const auto& showing = area.showings[i];
        const bool measured = only.empty() || showing.className == only;
        if (!measured && !warm)
            continue;
        try {
            if (!openShowing(census, player, area, showing))
                continue;
            Measure m;
            m.showing = showing.className + " (" + showing.state + ")";
            m.firstMs = millisecondsOf([&] {
                renderer.stageChanged(*player.stage(), rt::Matrix());
                draw();
            });
            std::vector<double> steady, redrawn, paints;
            for (int f = 0; f < frames; ++f) {
                player.runUntil([] { return false; }, 1000.0 / 60);
                bool drawn = false;
                steady.push_back(millisecondsOf([&] {
                    drawn = renderer.stageChanged(*player.stage(), rt::Matrix());
                    if (drawn)
                        drawn = bench::drawChangedArea(renderer, cr, draw);
                }));
                m.framesDrawn += drawn ? 1 : 0;
                redrawn.push_back(millisecondsOf(draw));
                paints.push_back(millisecondsOf([&] { benchmark::DoNotOptimize(raw.paint()); }));
            }
            m.frames = frames;
            m.frameMs = steady.empty() ? m.firstMs : median(steady);
            m.redrawMs = redrawn.empty() ? m.firstMs : median(redrawn);
            m.rawMs = median(paints);
            // The others are drawn as in the whole run only, so that the renderer stands as it does there.
            if (measured)
                lines << m.showing << '\t' << m.firstMs << '\t' << m.frameMs << '\t' << m.redrawMs << '\t' << m.rawMs
                      << '\t' << m.framesDrawn << '\t' << m.frames << '\n';
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s (%s): %s\n", showing.className.c_str(), showing.state.c_str(), e.what());
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Each area in a process of its own, as the census runs them (the program's services are built
// once a process).
std::vector<Measure> measureAll(std::size_t limit, int frames, const std::string& only, bool warm)
{
    DevServer::shared();
    std::vector<Measure> all;
    const fs::path folder = fs::temp_directory_path() / ("brimble-screen-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& [name, area] : censusAreas()) {
        if (area.showings.empty()
            || (!only.empty() && std::none_of(area.showings.begin(), area.showings.end(), [&](const CensusShowing& s) {
                   return s.className == only;
               })))
            continue;
        const fs::path out = folder / (name + ".tsv");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            int status = 0;
            try {
                measureArea(area, limit, frames, only, warm, out);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "area %s: %s\n", name.c_str(), e.what());
                status = 1;
            }
            std::fflush(nullptr);
            ::_exit(status);
        }
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Measure m;
            std::string first, frame, redraw, rawMs, drawn, frames;
            if (std::getline(fields, m.showing, '\t') && std::getline(fields, first, '\t')
                && std::getline(fields, frame, '\t') && std::getline(fields, redraw, '\t')
                && std::getline(fields, rawMs, '\t') && std::getline(fields, drawn, '\t')
                && std::getline(fields, frames)) {
                m.firstMs = std::stod(first);
                m.frameMs = std::stod(frame);
                m.redrawMs = std::stod(redraw);
                m.rawMs = std::stod(rawMs);
                m.framesDrawn = std::stoi(drawn);
                m.frames = std::stoi(frames);
                all.push_back(m);
            }
        }
        if (limit < 1000)
            break; // a smoke run: one area is enough to show the path works
    }
    fs::remove_all(folder);
    return all;
}

// The raw library's share, on its own: one stage-sized picture painted onto a stage-sized surface.
void BM_RawLibraryStagePaint(benchmark::State& state)
{
    bench::RawStagePaint raw(WIDTH, HEIGHT);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.paint());
}
BENCHMARK(BM_RawLibraryStagePaint)->Unit(benchmark::kMillisecond);

// A showing's steady goal: twice the raw paint measured between its own frames.
double frameGoal(const Measure& m)
{
    return m.rawMs > 0 ? FRAME_GOAL_RAW_PAINTS * m.rawMs : FRAME_GOAL_MS;
}

bool misses(const Measure& m)
{
    return m.frameMs > frameGoal(m) || m.firstMs > FIRST_GOAL_MS;
}

void printSlowest(std::vector<Measure> all, bool byFirst)
{
    std::sort(all.begin(), all.end(),
        [&](const Measure& a, const Measure& b) { return byFirst ? a.firstMs > b.firstMs : a.frameMs > b.frameMs; });
    std::printf("\nthe ten slowest %s on %s (%d x %d), and every other that misses:\n",
        byFirst ? "first frames" : "steady frames", DEVICE, WIDTH, HEIGHT);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Measure& m = all[i];
        const double ms = byFirst ? m.firstMs : m.frameMs;
        const double goal = byFirst ? FIRST_GOAL_MS : frameGoal(m);
        if (i >= 10 && ms <= goal)
            break;
        std::printf("  %-64s %7.2f ms (goal <= %.1f ms)%s", m.showing.c_str(), ms, goal, ms > goal ? "  MISSES" : "");
        if (m.rawMs > 0)
            std::printf("  %.1fx the raw paint", ms / m.rawMs);
        if (!byFirst)
            std::printf("; %d of %d drawn, %.2f ms drawn anew", m.framesDrawn, m.frames, m.redrawMs);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A smoke run (the tests' one brief pass) measures one showing of one area; --only=CLASS the
    // showings of one class, with --warm after the showings before them in their area drawn as in
    // the whole run; --frames=N frames of each (30).
    bool smoke = false;
    for (int i = 1; i < argc; ++i)
        smoke = smoke || std::string(argv[i]).rfind("--benchmark_min_time=0.0", 0) == 0;
    brimble::bench::runBenchmarks(argc, argv);
    std::string only;
    bool warm = false;
    int frames = smoke ? 2 : 30;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--only=", 0) == 0)
            only = arg.substr(7);
        else if (arg == "--warm")
            warm = true;
        else if (arg.rfind("--frames=", 0) == 0)
            frames = std::max(1, std::atoi(arg.c_str() + 9));
    }
    const auto all = measureAll(smoke ? 1 : 100000, frames, only, warm);
    std::printf("\n%zu showings measured\n", all.size());
    printSlowest(all, false);
    printSlowest(all, true);
    std::printf("\n%td of %zu showings miss a goal\n", std::count_if(all.begin(), all.end(), misses), all.size());
    return 0;
}
