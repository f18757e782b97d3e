#include "shell/Program.h"

#include "app/log/Logger.h"
#include "app/settings/GameConfig.h"
#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "render/PngDecoder.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/files/File.h"
#include "runtime/text/Font.h"
#include "runtime/display/Loader.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/display/Stage.h"
#include "runtime/net/URLRequestDefaults.h"
#include "shell/SettingsError.h"
#include "shell/SignalWatch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace brimble {

namespace {

bool displayPresent()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

void ensureDirectory(const char* key, const std::string& path)
{
    if (!rt::File::createPrivateDirectory(path))
        throw SettingsError(std::string(key) + ": cannot create the directory " + path);
}

} // namespace

Program::Program(Settings settings, CommandLine options, rt::Loop& loop)
    : _settings(std::move(settings))
    , _options(std::move(options))
    , _loop(loop)
{
    _previousLoop = rt::Loop::install(&_loop);
}

Program::~Program()
{
    if (!_options.exitAfter.empty())
        Logger::setConsole(nullptr);
    if (_started)
        rt::Loader::setDecoder(nullptr);
    _stage.reset();
    rt::Loop::install(_previousLoop);
}

void Program::applySettings()
{
    _appDir = _settings.appDir.empty() ? Settings::generatedAppDir() : _settings.appDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(_appDir, ec))
        throw SettingsError("app-dir: no such directory " + _appDir
            + (_settings.appDir.empty() ? " (the build writes it: build the brimble_app_assets target)" : ""));
    rt::File::setApplicationDirectory(_appDir);
    if (!_settings.storageDir.empty()) {
        ensureDirectory("storage-dir", _settings.storageDir);
        rt::File::setApplicationStorageDirectory(_settings.storageDir);
    }
    if (!_settings.cacheDir.empty()) {
        ensureDirectory("cache-dir", _settings.cacheDir);
        rt::File::setCacheDirectory(_settings.cacheDir);
    }
    rt::Capabilities::useProfile(_settings.device);
    GameConfig::setServiceKeys(_settings.serviceKeys);
    rt::URLRequestDefaults::setCAFile(_settings.caFile);
    rt::Font::setFontDirectory(_settings.fontDir);
    if (!_settings.platformUrl.empty())
        brim::BrimSdkConfig::setServerOverride(_settings.platformUrl);
    applyGameServerSettings();
}

// The game server's addresses: the version check's and the start-up requests'. The platform
// server's address reaches the start-up requests as well, since they do not go through the
// platform library.
void Program::applyGameServerSettings()
{
    if (!_settings.gameUrl.empty()) {
        GameConfig::setCHECK_VERSION_URL(_settings.gameUrl + "/version/");
        StartupLoaderUrls::setBRIMBLE_URL(_settings.gameUrl);
    }
    if (!_settings.platformUrl.empty())
        StartupLoaderUrls::setGRANDWELL_URL(_settings.platformUrl);
}

void Program::start()
{
    if (_started)
        return;
    applySettings();
    _started = true;

    if (!_options.headless && displayPresent())
        std::cerr << "brimble: the window is not built yet; running headless\n";

    rt::NativeApplication::instance().setDescriptor(
        rt::ApplicationDescriptor::load(std::filesystem::path(_appDir) / DESCRIPTOR_FILE));
    rt::Loader::setDecoder(PngDecoder::loaderDecoder());

    const rt::DeviceProfile& device = rt::Capabilities::profile();
    _stage = rt::Stage::create(device.screenResolutionX, device.screenResolutionY);
    _stage->setFullScreenSize(device.screenResolutionX, device.screenResolutionY);
    _stage->setFrameRate(FRAME_RATE);

    watchForExit();
    if (_startHook)
        _startHook(_stage);
}

void Program::watchForExit()
{
    std::weak_ptr<int> alive = _alive;
    if (_options.exitAfterMs) {
        _loop.setTimeout(
            [this, alive] {
                if (!alive.expired())
                    quit();
            },
            *_options.exitAfterMs);
    }
    if (!_options.exitAfter.empty()) {
        // The line the logger prints for that milestone, with or without additional info.
        std::string line = Logger::formatLine(_options.exitAfter, {}, Logger::LEVEL_MILESTONE);
        Logger::setConsole([this, alive, line](const std::string& printed) {
            std::string out = printed + "\n";
            std::fputs(out.c_str(), stdout);
            std::fflush(stdout);
            if (alive.expired())
                return;
            if (printed == line || printed.compare(0, line.size() + 3, line + " - ") == 0)
                quit();
        });
    }
}

int Program::run()
{
    std::weak_ptr<int> alive = _alive;
    SignalWatch signals([this, alive, &loop = _loop](int) {
        loop.postFromThread([this, alive] {
            if (!alive.expired())
                quit();
        });
    });
    if (!_quitRequested)
        _loop.run();
    return 0;
}

void Program::quit()
{
    _quitRequested = true;
    _loop.quit();
}

} // namespace brimble
