#pragma once

// What the shell's journeys share: the whole program in the test's process, started as brimble
// starts it, against the local servers, with the game's printed lines kept.

#include "app/main/Main.h"
#include "app/preloader/BrimblePreloader.h"
#include "core/log/Logger.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "shell/Settings.h"
#include "testing/DevServer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble::testing {

// What scripts/play's launcher writes for a fresh run: the local servers, and new storage, cache
// and device folders under `run`.
inline void useLocalServers(Settings& settings, const DevServer& server, const std::filesystem::path& run)
{
    settings.gameUrl = server.url("game");
    settings.platformUrl = server.url("platform");
    settings.realtimeUrl = server.url("realtime");
    settings.musicUrl = server.url("music");
    settings.storageUrl = server.url("storage");
    settings.sdkUrl = server.url("sdk");
    settings.webUrl = server.url("web");
    settings.graphUrl = server.url("social");
    settings.realtimeOriginSuffix
        = ".realtime.localhost:" + settings.realtimeUrl.substr(settings.realtimeUrl.rfind(':') + 1);
    settings.caFile = server.caFile();
    settings.storageDir = (run / "storage").string();
    settings.cacheDir = (run / "cache").string();
    settings.deviceDir = (run / "device").string();
    settings.keychainDir = (run / "keychain").string();
}

// The program's start hook, as brimble's: the pre-loader, a launch without arguments, the stage's size.
inline void startWholeGame(const std::shared_ptr<rt::Stage>& stage)
{
    BrimblePreloader::create(stage, [] { return Main::create(); });
    rt::NativeApplication::instance().invoke({});
    stage->dispatchEvent(rt::Event::RESIZE);
}

// Frames, and what the other threads post between them, until done; whether it came.
inline bool pumpFrames(rt::testing::ManualLoop& loop, const std::function<bool()>& done, int frames = 400)
{
    for (int i = 0; i < frames && !done(); ++i) {
        loop->runUntil(done, 50);
        if (!done())
            loop.stepFrames(1);
    }
    return done();
}

// The lines the game prints, kept from construction to destruction.
class PrintedLines {
public:
    PrintedLines()
    {
        Logger::setConsole([this](const std::string& line) { _lines.push_back(line); });
    }
    ~PrintedLines() { Logger::setConsole(nullptr); }
    PrintedLines(const PrintedLines&) = delete;
    PrintedLines& operator=(const PrintedLines&) = delete;

    bool contains(std::string_view text) const
    {
        for (const auto& line : _lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    const std::vector<std::string>& lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
};

} // namespace brimble::testing
