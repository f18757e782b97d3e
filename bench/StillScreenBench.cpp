// Every screen of the census left standing for ten seconds of the loop's clock on the largest
// phone's stage, its frames drawn as the window draws them (only when the stage changed): the
// frames drawn and the CPU the process used over them,
// as a share of one core, beside the live display objects and timelines before and after. A still
// screen should cost next to nothing (goal: under 5 % of a core); a screen that leaves work behind
// shows it on the next one. Each area's showings run twice in order, so that the second pass
// shows what the first left running (the event list after the board). --only=CLASS measures the
// areas holding that class; --seconds=N the stretch (10); --jobs=N runs N areas at once (1), each in
// a process of its own, whose own CPU clock is what is measured.
#include "CensusShowings.h"
#include "ChangedAreaDrawing.h"
#include "testing/census/Census.h"
#include "testing/journeys/Journeys.h"

#include "render/Renderer.h"
#include "runtime/display/DisplayList.h"
#include "runtime/display/Stage.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Loop.h"
#include "testing/DevServer.h"

#include <cairo.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace brimble;
using namespace brimble::testing;

constexpr const char* DEVICE = "iPhone6Plus";
constexpr int WIDTH = 1242;
constexpr int HEIGHT = 2208;
constexpr double GOAL_SHARE = 0.05;

// Screens whose art moves by itself for as long as they stand, so that each tick draws a new frame:
// their share is shown beside the others but the still goal is not theirs.
const std::map<std::string, std::string, std::less<>> MOVES_BY_ITS_ART = {
    {"LoadingScreen", "its turning wheel"},
    {"TooManyChallengesVipPopUp", "its looping swipe-to-delete clip"},
    {"YouTubePopUp", "the loading wheel of its panel while the video search runs"},
};

std::string classOf(const std::string& showing)
{
    return showing.substr(0, showing.find(' '));
}

double cpuSeconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void measureArea(const CensusArea& area, DevServer& server, double seconds, const std::string& only, int passes,
    std::size_t limit, const fs::path& out)
{
    nlohmann::json seeded;
    ScriptedPlayer player("still-" + area.name, server, censusPlayer(area, server, seeded, DEVICE));
    player.start();
    player.waitForScreen(area.player == CensusArea::Player::Returning ? "PvpListScreen" : "AuthWelcomeScreen", 90000);
    Census census(player, server, seeded);
    std::ofstream lines(out);
    Renderer renderer;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT);
    cairo_t* cr = cairo_create(surface);
    int frames = 0;
    bool drawing = false;
    // The window's work each frame, while a stretch is measured: over the frame it shows, only
    // where the stage changed.
    player.loop().addFrameHandler(rt::FramePhase::Render, [&] {
        if (!drawing || !renderer.stageChanged(*player.stage(), rt::Matrix()))
            return;
        if (!bench::drawChangedArea(renderer, cr, [&] { renderer.drawStage(*player.stage(), cr, rt::Matrix()); }))
            return;
        cairo_surface_flush(surface);
        ++frames;
    });
    for (int pass = 1; pass <= passes; ++pass) {
        for (std::size_t i = 0; i < area.showings.size() && i < limit; ++i) {
            const auto& showing = area.showings[i];
            try {
                if (!openShowing(census, player, area, showing))
                    continue;
                // Its entrance over, it stands.
                player.runUntil([] { return false; }, 3000);
                if (!only.empty() && showing.className != only && pass == 1)
                    continue;
                const std::size_t objects = rt::DisplayList::liveObjects(), clips = rt::DisplayList::liveClips();
                frames = 0;
                drawing = true;
                const double cpu = cpuSeconds(), wall = wallSeconds();
                player.runUntil([] { return false; }, seconds * 1000);
                const double used = cpuSeconds() - cpu, took = wallSeconds() - wall;
                drawing = false;
                lines << "pass " << pass << ": " << showing.className << " (" << showing.state << ")\t"
                      << used / seconds << '\t' << took << '\t' << frames << '\t' << objects << '\t' << clips << '\t'
                      << rt::DisplayList::liveObjects() << '\t' << rt::DisplayList::liveClips() << '\n';
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s (%s): %s\n", showing.className.c_str(), showing.state.c_str(), e.what());
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

int main(int argc, char** argv)
{
    // A smoke run (the tests' one brief pass) stands the first area's showings for a moment, once.
    std::string only;
    double seconds = 10;
    int jobs = 1;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_min_time=0.0", 0) == 0)
            smoke = true;
        else if (arg.rfind("--only=", 0) == 0)
            only = arg.substr(7);
        else if (arg.rfind("--seconds=", 0) == 0)
            seconds = std::max(0.1, std::atof(arg.c_str() + 10));
        else if (arg.rfind("--jobs=", 0) == 0)
            jobs = std::max(1, std::atoi(arg.c_str() + 7));
    }
    if (smoke)
        seconds = 0.1;
    // One area's seeding must not meet another's: areas run side by side each start a server
    // of their own, as the census's areas do; one at a time, they share one.
    if (jobs == 1)
        DevServer::shared();
    const fs::path folder = fs::temp_directory_path() / ("brimble-still-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    int misses = 0, measured = 0, movingShowings = 0;
    std::printf("%-72s %8s %8s %7s %15s %15s\n", "showing", "core", "wall s", "frames", "objects", "clips");
    std::vector<std::pair<std::string, const CensusArea*>> areas;
    for (const auto& [name, area] : censusAreas()) {
        if (area.showings.empty()
            || (!only.empty() && std::none_of(area.showings.begin(), area.showings.end(), [&](const CensusShowing& s) {
                   return s.className == only;
               })))
            continue;
        areas.emplace_back(name, &area);
        if (smoke)
            break;
    }
    const auto report = [&](const std::string& name) {
        std::ifstream in(folder / (name + ".tsv"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string showing;
            double share = 0, took = 0;
            long frames = 0, objects = 0, clips = 0, objectsAfter = 0, clipsAfter = 0;
            if (!std::getline(fields, showing, '\t'))
                continue;
            fields >> share >> took >> frames >> objects >> clips >> objectsAfter >> clipsAfter;
            ++measured;
            const auto* pass = std::strchr(showing.c_str(), ':');
            const auto moving = MOVES_BY_ITS_ART.find(classOf(pass ? std::string(pass + 2) : showing));
            std::string verdict;
            if (moving != MOVES_BY_ITS_ART.end()) {
                ++movingShowings;
                verdict = "  moves by " + moving->second + " (no still goal)";
            } else if (share > GOAL_SHARE) {
                ++misses;
                verdict = "  MISSES (goal < 5 %)";
            }
            std::printf("%-72s %7.1f%% %8.2f %7ld %7ld->%-7ld %7ld->%-7ld%s\n", showing.c_str(), share * 100, took,
                frames, objects, objectsAfter, clips, clipsAfter, verdict.c_str());
        }
    };
    // Areas run in processes of their own, at most `jobs` at once; each is reported, in the census's
    // order, once it and every area before it are done.
    std::vector<pid_t> running(areas.size(), -1);
    std::size_t next = 0, reported = 0, active = 0;
    while (reported < areas.size()) {
        while (active < std::size_t(jobs) && next < areas.size()) {
            const auto& [name, area] = areas[next];
            std::fflush(nullptr);
            const pid_t child = ::fork();
            if (child == 0) {
                int status = 0;
                try {
                    std::unique_ptr<DevServer> own = jobs > 1 ? std::make_unique<DevServer>() : nullptr;
                    measureArea(*area, own ? *own : DevServer::shared(), seconds, only, smoke ? 1 : 2,
                        smoke ? 1 : area->showings.size(), folder / (name + ".tsv"));
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "area %s: %s\n", name.c_str(), e.what());
                    status = 1;
                }
                std::fflush(nullptr);
                ::_exit(status);
            }
            running[next++] = child;
            active += child > 0;
        }
        if (running[reported] > 0) {
            int status = 0;
            ::waitpid(running[reported], &status, 0);
            --active;
        }
        report(areas[reported++].first);
    }
    fs::remove_all(folder);
    std::printf("\n%d of %d showings over 5 %% of a core (%d more move by their art)\n", misses,
        measured - movingShowings, movingShowings);
    return 0;
}
