#pragma once

#include "runtime/display/BitmapData.h"
#include "shell/CommandLine.h"
#include "shell/Settings.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Loop;
class Stage;
} // namespace rt

namespace brimble {

class Renderer;
class SdlWindow;

// The brimble program around the game: applies the settings to the runtime, installs the loop,
// reads the application descriptor, creates the stage at the device's full-screen size, plugs
// in image fetching and decoding and the renderer, opens the window when there is a display,
// hands the stage to the start hook (which puts the game on it) and runs the
// loop until something quits it: SIGINT, SIGTERM, --exit-after or --exit-after-ms. The window's
// first frame waits for the stage to show something (FIRST_FRAME_WAIT_MS at most), and the
// program says on its standard output when it drew it.
//
//   rt::Loop loop;                           // the real driver; a manual one in tests
//   Program program(settings, commandLine, loop);
//   program.setStartHook([](const std::shared_ptr<rt::Stage>& stage) { ... });
//   program.start();
//   return program.run();
class Program {
public:
    static constexpr double FRAME_RATE = 24;
    // How long the window waits at most for the stage to show something before its first frame.
    static constexpr double FIRST_FRAME_WAIT_MS = 500;
    // Called once by start(), with the stage ready, before the loop runs.
    using StartHook = std::function<void(const std::shared_ptr<rt::Stage>& stage)>;

    // `loop` is installed as the current loop until the program is destroyed.
    Program(Settings settings, CommandLine options, rt::Loop& loop);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Where the game is put on the stage.
    void setStartHook(StartHook hook) { _startHook = std::move(hook); }

    // Everything up to the first loop turn. Throws SettingsError when the settings do not fit
    // the machine (exit status 2), another exception when the application cannot start (1).
    void start();
    // Runs the loop (a real one) until quit; the exit status, 0.
    int run();
    // Ends run() after the current loop turn. Script thread only.
    void quit();
    bool quitRequested() const { return _quitRequested; }

    const Settings& settings() const { return _settings; }
    const std::shared_ptr<rt::Stage>& stage() const { return _stage; }
    // The application directory in use: the setting, or the folder the build writes.
    const std::string& appDir() const { return _appDir; }

    // The window, when one opened (null headless).
    SdlWindow* window() const { return _window.get(); }
    // What is shown now: the window's last frame, or headless the stage drawn at its size.
    std::shared_ptr<rt::BitmapData> currentFrame();
    // FILE with the number before its extension: "out/frame.png", 2 -> "out/frame-0002.png".
    static std::string numberedPath(const std::string& file, int number);
    // Writes the frame as PNG under a temporary name, then renames it. Throws std::runtime_error.
    static void writePng(const rt::BitmapData& frame, const std::string& path);

    // The application descriptor's file in the application directory.
    static constexpr std::string_view DESCRIPTOR_FILE = "application.txt";

private:
    // Waits a little for what the platform library still has in flight.
    void settlePlatformWork();
    void applySettings();
    void applyGameServerSettings();
    void applyMusicSettings();
    void applyRealtimeSettings();
    void launchFromNotification();
    void watchForExit();
    void openWindow();
    bool firstFrameDue() const;
    void checkSnapshotFolder() const;
    void startSnapshots();
    // Writes a snapshot and, with --layout-report, adds the layout checks' findings on it to the report.
    void takeSnapshot(const rt::BitmapData& frame, const std::string& path);

    Settings _settings;
    CommandLine _options;
    rt::Loop& _loop;
    rt::Loop* _previousLoop {nullptr};
    std::string _appDir;
    StartHook _startHook;
    std::shared_ptr<rt::Stage> _stage;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<SdlWindow> _window;
    double _windowOpenedAt {0};
    int _snapshotCount {0};
    bool _started {false};
    bool _quitRequested {false};
    // Expires with the program, so that work queued for it on the loop finds it gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
