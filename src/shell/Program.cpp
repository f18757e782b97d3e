#include "shell/Program.h"
#include "shell/SimulatedPhone.h"

#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/realtime/ChannelClient.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/vo/Playlist.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "platform/native/halves/StarterNotificationChecker.h"
#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "render/PngEncoder.h"
#include "render/Renderer.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Stage.h"
#include "runtime/files/File.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/text/Font.h"
#include "shell/SdlWindow.h"
#include "shell/SettingsError.h"
#include "shell/SignalWatch.h"
#include "ui/LayoutChecks.h"
#include "ui/PictureManager.h"
#include "ui/SmileyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace brimble {

namespace {

// A desktop's display, or a video driver named for SDL (its "dummy" or "offscreen" one needs none).
bool displayPresent()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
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
    if (_started) {
        rt::Loader::setPixelDecoder(nullptr);
        rt::Loader::setFetcher(nullptr);
    }
    _window.reset();
    _renderer.reset();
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
    applyRealtimeSettings();
    // The cloud storage hosts the chat's newer smiley set and, on the local servers, the social
    // network's pictures.
    if (!_settings.storageUrl.empty()) {
        SmileyManager::remoteSetUrl = _settings.storageUrl + "/assets/smileys.json";
        PictureManager::graphBaseUrl = _settings.storageUrl + "/graph/";
        // The platform library draws a remembered account's picture from its social-network id.
        brim::BrimSdkConfig::setGraphApiRoot(_settings.storageUrl + "/graph/");
    }
    applyGameServerSettings();
}

// The music services the client calls directly follow music-url unless named apart; the covers the
// social network shows follow the cloud storage.
void Program::applyMusicSettings()
{
    auto pick = [](const std::string& own, const std::string& fallback) { return own.empty() ? fallback : own; };
    if (auto root = pick(_settings.videoSearchUrl, _settings.musicUrl); !root.empty())
        GameConfig::VIDEO_SEARCH_ROOT = root;
    if (auto root = pick(_settings.streamingSearchUrl, _settings.musicUrl); !root.empty())
        GameConfig::STREAMING_SEARCH_ROOT = root;
    if (!_settings.graphUrl.empty())
        GameConfig::GRAPH_URL = _settings.graphUrl;
    if (!_settings.socialCoverUrl.empty())
        GameConfig::SOCIAL_COVER_BASE_URL = _settings.socialCoverUrl + "/";
    else if (!_settings.storageUrl.empty())
        GameConfig::SOCIAL_COVER_BASE_URL = _settings.storageUrl + "/images/facebook/";
    if (!_settings.concertAppIosStoreUrl.empty())
        GameConfig::CONCERT_APP_IOS_STORE_URL = _settings.concertAppIosStoreUrl;
    if (!_settings.concertAppAndroidStoreUrl.empty())
        GameConfig::CONCERT_APP_ANDROID_STORE_URL = _settings.concertAppAndroidStoreUrl;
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
    if (!_settings.gameServerHosts.empty())
        GameConfig::setGameServerHosts(Settings::splitHosts(_settings.gameServerHosts));
    if (!_settings.deepLinkCanvasHosts.empty())
        GameConfig::setDeepLinkCanvasHosts(Settings::splitHosts(_settings.deepLinkCanvasHosts));
    if (!_settings.storageUrl.empty()) {
        GameConfig::setStorageUrl(_settings.storageUrl);
        // The playlists' covers (shop, playlist choice, coin shop) are the storage's too.
        Playlist::setPIC_URL_PREFIX(GameConfig::COVER_ART_DIR_URL());
    }
    if (!_settings.liveGroupUrl.empty())
        GameConfig::LIVE_GROUP_URL = _settings.liveGroupUrl;
    applyMusicSettings();
    if (!_settings.frenchRightsSocietyUrl.empty())
        GameConfig::FRENCH_RIGHTS_SOCIETY_URL = _settings.frenchRightsSocietyUrl;
    if (!_settings.britishRightsSocietyUrl.empty())
        GameConfig::BRITISH_RIGHTS_SOCIETY_URL = _settings.britishRightsSocietyUrl;
    if (!_settings.webUrl.empty()) {
        GameConstants::termsOfUseRawUrl = _settings.webUrl + "/static/website/raw-terms.html";
        GameConstants::privacyPolicyRawUrl = _settings.webUrl + "/static/website/raw-privacy.html";
    }
}

// The publish/subscribe service: its time path is on the realtime-url host, always over https.
void Program::applyRealtimeSettings()
{
    auto& service = brim::ChannelClient::serviceSettings();
    if (!_settings.realtimeUrl.empty()) {
        std::string host = _settings.realtimeUrl.substr(_settings.realtimeUrl.find("://") + 3);
        service.timeHost = host;
    }
    if (!_settings.realtimeOriginSuffix.empty())
        service.originSuffix = _settings.realtimeOriginSuffix;
    if (!_settings.realtimeSubscribeKey.empty())
        service.defaultSubscribeKey = _settings.realtimeSubscribeKey;
    if (!_settings.realtimeCipherIV.empty())
        service.cipherIV = _settings.realtimeCipherIV;
    if (!_settings.realtimeRetryCapMs.empty())
        service.retryCapMs = std::stod(_settings.realtimeRetryCapMs);
}

void Program::start()
{
    if (_started)
        return;
    applySettings();
    checkSnapshotFolder();
    _started = true;
    _renderer = std::make_unique<Renderer>();
    _renderer->install();
    // Headless runs keep the silent sink; without a device the sounds play silently too.
    if (!_options.headless)
        rt::media::AudioOutput::openDevice();
    // Web pages and the mail composer open in the desktop's own programs; headless runs log them.
    if (!_options.headless)
        rt::setNavigationHandler(rt::openWithSystem);
    setUpSimulatedPhone(_settings, _options.headless);
    launchFromNotification();

    rt::NativeApplication::instance().setDescriptor(
        rt::ApplicationDescriptor::load(std::filesystem::path(_appDir) / DESCRIPTOR_FILE));
    // Pictures are decoded on a worker thread, off the frame.
    rt::Loader::setPixelDecoder(ImageDecoder::decode);
    rt::Loader::setFetcher(ImageFetcher::fetcher());

    const rt::DeviceProfile& device = rt::Capabilities::profile();
    // The game keeps a portrait stage, and a phone turns its screen so: the pre-loader waits for a
    // stage taller than wide. A desktop's screen is wider than tall and nothing turns it, so its
    // short side is the stage's width from the start.
    const double width = std::min(device.screenResolutionX, device.screenResolutionY);
    const double height = std::max(device.screenResolutionX, device.screenResolutionY);
    _stage = rt::Stage::create(width, height);
    _stage->setFullScreenSize(width, height);
    _stage->setFrameRate(FRAME_RATE);
    // A phone's soft keyboard covers about two fifths of its screen; a desktop has none.
    if (device.name != "Desktop")
        _stage->setSoftKeyboardHeight(std::round(height * 0.4));
    native::SimulatedDevice::current().stage = _stage;

    if (!_options.headless && displayPresent())
        openWindow();
    watchForExit();
    startSnapshots();
    if (_startHook)
        _startHook(_stage);
}

// The system's launch options: the notification the application was launched from, if any.
void Program::launchFromNotification()
{
    auto options = rt::Value::newObject();
    if (_options.launchNotification)
        options.set(native::StarterNotificationChecker::LAUNCH_OPTIONS_REMOTE_NOTIFICATION_KEY,
            rt::JSON::parse(*_options.launchNotification));
    native::StarterNotificationChecker::applicationDidFinishLaunching(options);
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
    settlePlatformWork();
    if (!_options.snapshot.empty()) {
        if (auto frame = currentFrame())
            takeSnapshot(*frame, _options.snapshot);
    }
    return 0;
}

void Program::openWindow()
{
    std::string why;
    _window = SdlWindow::open(_stage, *_renderer, why);
    if (!_window) {
        std::cerr << "brimble: cannot open a window (" << why << "); running headless\n";
        return;
    }
    std::cout << "brimble: opened a window of " << _window->pixelWidth() << " x " << _window->pixelHeight()
              << std::endl;
    _windowOpenedAt = _loop.elapsed();
    std::weak_ptr<int> alive = _alive;
    _window->setCloseHandler([this, alive] {
        if (!alive.expired())
            quit();
    });
    _loop.addFrameHandler(rt::FramePhase::Render, [this, alive] {
        if (alive.expired() || !_window)
            return;
        _window->pumpEvents();
        if (!_window || !firstFrameDue())
            return;
        const bool first = _window->framesDrawn() == 0;
        _window->present();
        if (first && _window->framesDrawn() > 0)
            std::cout << "brimble: drew the first frame" << std::endl;
    });
}

// The window's first frame is the game's first picture: a frame of the bare stage, drawn while the
// splash is still being decoded, would flash the stage's colour before it. A game that puts nothing
// on the stage gets its frames after a short wait all the same.
bool Program::firstFrameDue() const
{
    if (_window->framesDrawn() > 0 || _loop.elapsed() - _windowOpenedAt >= FIRST_FRAME_WAIT_MS)
        return true;
    return !_stage->getBounds(_stage.get()).isEmpty();
}

// A snapshot that cannot be written is a bad flag, found before the game starts.
void Program::checkSnapshotFolder() const
{
    if (_options.snapshot.empty())
        return;
    std::filesystem::path folder = std::filesystem::path(_options.snapshot).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0)
        throw SettingsError("--snapshot: cannot write to the folder " + folder.string());
    if (!_options.layoutReport.empty()) {
        std::ofstream report(_options.layoutReport, std::ios::trunc);
        if (!report)
            throw SettingsError("--layout-report: cannot write " + _options.layoutReport);
    }
}

void Program::takeSnapshot(const rt::BitmapData& frame, const std::string& path)
{
    writePng(frame, path);
    if (_options.layoutReport.empty() || !_stage)
        return;
    LayoutCheckOptions checks;
    // An empty picture holder is only a fault once no picture is on its way.
    checks.picturesSettled = PictureManager::loadsInFlight() == 0;
    auto issues = checkLayout(*_stage, frame, std::filesystem::path(path).stem().string(), checks);
    std::ofstream report(_options.layoutReport, std::ios::app);
    for (const auto& issue : issues)
        report << issue.toString() << "\n";
    if (!report)
        throw std::runtime_error("cannot write the layout report " + _options.layoutReport);
}

void Program::startSnapshots()
{
    if (!_options.snapshotEveryMs)
        return;
    std::weak_ptr<int> alive = _alive;
    _loop.setInterval(
        [this, alive] {
            if (alive.expired())
                return;
            if (auto frame = currentFrame()) {
                try {
                    takeSnapshot(*frame, numberedPath(_options.snapshot, ++_snapshotCount));
                } catch (const std::exception& e) {
                    std::cerr << "brimble: " << e.what() << "\n";
                }
            }
        },
        *_options.snapshotEveryMs);
}

std::shared_ptr<rt::BitmapData> Program::currentFrame()
{
    if (_window) {
        if (auto frame = _window->readBack())
            return frame;
    }
    if (!_stage || !_renderer)
        return nullptr;
    return _renderer->renderStage(*_stage);
}

std::string Program::numberedPath(const std::string& file, int number)
{
    std::filesystem::path p(file);
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%04d", number);
    std::filesystem::path name = p.stem().string() + digits + p.extension().string();
    return (p.parent_path() / name).string();
}

void Program::writePng(const rt::BitmapData& frame, const std::string& path)
{
    std::vector<std::uint8_t> bytes = PngEncoder::encode(frame);
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write the snapshot " + temporary);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        throw std::runtime_error("cannot write the snapshot " + path + ": " + ec.message());
}

void Program::settlePlatformWork()
{
    // The platform library's work in hand (tracking batches, model database writes) ends before
    // the loop and the library go, within a bound: their workers must find nothing left to report.
    _loop.runUntil([] { return brim::BrimServerRequest::currentCalls().empty(); }, 2000);
    // The phone's wait on the push gateway never ends by itself: it is let go while the loop lives.
    native::AirPushNotification::sharedInstance().setGateway({});
    if (brim::LocalDatabase::hasInstance()) {
        auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
        _loop.runUntil([&] { return drained->isComplete(); }, 2000);
        auto closed = brim::LocalDatabase::close();
        _loop.runUntil([&] { return closed->isComplete(); }, 2000);
    }
}

void Program::quit()
{
    _quitRequested = true;
    _loop.quit();
}

} // namespace brimble
