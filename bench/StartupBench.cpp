// The start on a fresh phone as a player sees it: from the program's start to its first frame in
// the window and to gameReady (the sign-up screen), beside a bare program that opens the same
// window over the same stage and draws one frame (tools/brimble_bare_frame). Every run is a new
// process on new storage against the local servers, on a virtual X screen (SDL's dummy driver
// where Xvfb is missing, or the desktop's display where there is one).
//
//   StartupBench [--programs=BUILD_DIR] [benchmark flags]
//
// --programs times the brimble and brimble_bare_frame of another build (a RelWithDebInfo one such
// as build/play: the programs of this build carry its sanitizers); the local servers are this
// build's.
#include "testing/DevServer.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view BARE_FRAME_LINE = "brimble_bare_frame: drew the first frame";
constexpr std::string_view GAME_FRAME_LINE = "brimble: drew the first frame";
constexpr std::string_view GAME_READY_LINE = "[Milestone] - gameReady";
// A start that takes longer has hung.
constexpr int RUN_TIMEOUT_MS = 60000;

struct Programs {
    std::string brimble {BRIMBLE_PROGRAM};
    std::string bareFrame {BRIMBLE_BARE_FRAME};
};

Programs& programs()
{
    static Programs p;
    return p;
}

// Starts `argv` with its standard output on `outFd` and its standard error on /dev/null; the pid,
// or -1.
pid_t spawn(const std::vector<std::string>& argv, int outFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end, reading its standard output line by line: the seconds from its start
// to the first line that begins with `mark` (empty when none did).
std::optional<double> runTimed(const std::vector<std::string>& argv, std::string_view mark)
{
    std::optional<double> at;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return at;
    const Clock::time_point start = Clock::now();
    pid_t pid = spawn(argv, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return at;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        pollfd p {fds[0], POLLIN, 0};
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited > RUN_TIMEOUT_MS || ::poll(&p, 1, int(RUN_TIMEOUT_MS - waited)) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            if (!at && pending.compare(0, mark.size(), mark) == 0)
                at = seconds;
        }
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return at;
}

// A fresh phone: new storage, cache and device folders, and the settings scripts/play's launcher
// writes for the local servers. Removed with the object.
class FreshPhone {
public:
    FreshPhone()
    {
        std::string pattern = (fs::temp_directory_path() / "brimble-startup-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the run");
        _dir = pattern;
        auto& server = brimble::testing::DevServer::shared();
        std::ofstream conf(settingsFile());
        for (const char* service : {"game", "platform", "realtime", "music", "storage", "sdk", "web"})
            conf << service << "-url = " << server.url(service) << "\n";
        const std::string realtime = server.url("realtime");
        conf << "graph-url = " << server.url("social") << "\n"
             << "realtime-origin-suffix = .realtime.localhost:" << realtime.substr(realtime.rfind(':') + 1) << "\n"
             << "ca-file = " << server.caFile() << "\n";
        for (const char* folder : {"storage", "cache", "device", "keychain"})
            conf << folder << "-dir = " << (_dir / folder).string() << "\n";
    }
    ~FreshPhone()
    {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    FreshPhone(const FreshPhone&) = delete;
    FreshPhone& operator=(const FreshPhone&) = delete;

    fs::path settingsFile() const { return _dir / "brimble.conf"; }

private:
    fs::path _dir;
};

// The X screen the windows open on: the desktop's, a virtual one made here for the run, or none
// (SDL's dummy driver then stands for it).
class Screen {
public:
    Screen()
    {
        if (const char* display = std::getenv("DISPLAY"); display && *display)
            return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            useDummy();
            return;
        }
        // Xvfb writes the number of the display it found free on the descriptor it is given.
        int shared = ::fcntl(fds[1], F_DUPFD, 10);
        ::close(fds[1]);
        int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        _xvfb = spawn(
            {"Xvfb", "-displayfd", std::to_string(shared), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, quiet);
        ::close(quiet);
        ::close(shared);
        std::string number;
        pollfd p {fds[0], POLLIN, 0};
        char c;
        while (_xvfb > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) {
            useDummy();
            return;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~Screen()
    {
        if (_xvfb > 0) {
            ::kill(_xvfb, SIGTERM);
            ::waitpid(_xvfb, nullptr, 0);
        }
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

private:
    void useDummy()
    {
        if (_xvfb > 0) {
            ::kill(_xvfb, SIGTERM);
            ::waitpid(_xvfb, nullptr, 0);
            _xvfb = -1;
        }
        std::fprintf(stderr, "StartupBench: no X screen; the windows open on SDL's dummy driver\n");
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    pid_t _xvfb {-1};
};

// Times the runs of the bare program or of the game on a fresh phone, to a line of its output.
void timeRuns(benchmark::State& state, std::string_view mark, bool game)
{
    for (auto _ : state) {
        std::optional<double> at;
        if (game) {
            FreshPhone phone;
            at = runTimed(
                {programs().brimble, "--settings", phone.settingsFile().string(), "--exit-after", "gameReady"}, mark);
        } else {
            at = runTimed({programs().bareFrame}, mark);
        }
        if (!at) {
            state.SkipWithError("the program did not print what was awaited");
            return;
        }
        state.SetIterationTime(*at);
    }
}

void BM_BareWindowFirstFrame(benchmark::State& state)
{
    timeRuns(state, BARE_FRAME_LINE, false);
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GameFirstFrame(benchmark::State& state)
{
    timeRuns(state, GAME_FRAME_LINE, true);
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GameReady(benchmark::State& state)
{
    timeRuns(state, GAME_READY_LINE, true);
}
BENCHMARK(BM_GameReady)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Our own flag goes before Google Benchmark reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.rfind("--programs=", 0) == 0) {
            const fs::path build(arg.substr(11));
            programs().brimble = (build / "src/shell/brimble").string();
            programs().bareFrame = (build / "tools/brimble_bare_frame").string();
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    for (const std::string& program : {programs().brimble, programs().bareFrame}) {
        if (::access(program.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "StartupBench: no program %s\n", program.c_str());
            return 1;
        }
    }
    Screen screen;
    brimble::testing::DevServer::shared();
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // Timed by hand, as the benchmarks' names say.
    times.printRatio("BM_GameFirstFrame/manual_time", "BM_BareWindowFirstFrame/manual_time");
    times.printRatio("BM_GameReady/manual_time", "BM_BareWindowFirstFrame/manual_time");
    return 0;
}
