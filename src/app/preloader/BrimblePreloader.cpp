/*
 * Shows a splash image while the game's root is made, then hands the screen over to it. Control
 * runs as a chain of events: the first stage change that finds the stage in portrait starts the
 * splash, a loaded or failed splash leads to the startup requests, and a frame later the root is
 * made and put on the stage. The root's COMPLETE event then takes the splash down. Launch events
 * can arrive at any point, so they are held until there is a root to receive them.
 */
#include "app/preloader/BrimblePreloader.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "core/log/Logger.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOrientationEvent.h"
#include "runtime/files/File.h"
#include "runtime/files/FileMode.h"
#include "runtime/files/FileStream.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/ByteArray.h"

#include <algorithm>
#include <exception>

namespace brimble {

RT_DISPLAY_CLASS_INFO(BrimblePreloader, "brimble::BrimblePreloader")

BrimblePreloader::BrimblePreloader(RootFactory makeRoot)
    : _makeRoot(std::move(makeRoot))
{
}

// Two steps, because construct() registers the object as a listener through self(), which needs a
// shared_ptr to own it already; the constructor could not do that.
std::shared_ptr<BrimblePreloader> BrimblePreloader::create(
    const std::shared_ptr<rt::Stage>& stage, RootFactory makeRoot)
{
    auto preloader = std::shared_ptr<BrimblePreloader>(new BrimblePreloader(std::move(makeRoot)));
    stage->addChild(preloader);
    preloader->construct(stage);
    return preloader;
}

std::shared_ptr<BrimblePreloader> BrimblePreloader::self()
{
    return std::static_pointer_cast<BrimblePreloader>(sharedDisplayObject());
}

// Only registers listeners and sets up the stage. The splash waits for an orientation or resize
// event to reach _onStageChange().
void BrimblePreloader::construct(const std::shared_ptr<rt::Stage>& stage)
{
    _stage = stage;
    auto me = self();
    rt::NativeApplication::instance().addEventListener(
        rt::InvokeEvent::INVOKE, me, &BrimblePreloader::onInvoke, false, 0, true);
    stage->setScaleMode("noScale");
    stage->setAlign("TL");
    stage->setAspectRatio("portrait");
    stage->addEventListener(
        rt::StageOrientationEvent::ORIENTATION_CHANGE, me, &BrimblePreloader::_onStageChange, false, 0, true);
    stage->addEventListener(rt::Event::RESIZE, me, &BrimblePreloader::_onStageChange, false, 0, true);
}

// Works on shorter over longer side, so orientation does not matter: 1080x1920 gives 0.5625 and
// the 16:9 image, 640x960 gives 0.667 and 3:2, 768x1024 gives 0.75 and 4:3. Zero by zero gives
// NaN, which fails both comparisons and falls through to the last return.
std::string_view BrimblePreloader::splashImageFor(double width, double height)
{
    double shorter = std::min(width, height);
    double longer = std::max(width, height);
    double ratio = shorter / longer;
    if (ratio < 0.6)
        return SPLASH_16_9;
    if (ratio < 0.7)
        return SPLASH_3_2;
    // Also where the ratio says nothing (an unknown, zero-sized screen).
    return SPLASH_4_3;
}

void BrimblePreloader::_onStageChange()
{
    // Width must be strictly less than height, so a landscape or square stage keeps both listeners
    // and waits for the next change. _started lets the sequence begin only once, whichever of the
    // two events comes first.
    auto stage = _stage.lock();
    if (_started || !stage || !(stage->stageWidth() < stage->stageHeight()))
        return;
    stage->removeEventListener(rt::StageOrientationEvent::ORIENTATION_CHANGE, this, &BrimblePreloader::_onStageChange);
    stage->removeEventListener(rt::Event::RESIZE, this, &BrimblePreloader::_onStageChange);
    _started = true;
    _start();
}

void BrimblePreloader::_start()
{
    // Used without a null check because the caller, _onStageChange(), still holds its own
    // shared_ptr to the stage during this call.
    auto stage = _stage.lock();
    _stageWidth = stage->fullScreenWidth();
    _stageHeight = stage->fullScreenHeight();
    // Keeps the stored size in portrait even if the full screen is reported sideways: 1920x1080
    // becomes 1080x1920. The splash is later stretched to these values.
    if (_stageWidth > _stageHeight)
        std::swap(_stageWidth, _stageHeight);
    _splashImagePath = std::string(splashImageFor(_stageWidth, _stageHeight));

    std::vector<std::uint8_t> bytes;
    try {
        rt::File file = rt::File::applicationDirectory().resolvePath(_splashImagePath);
        _splashFileStream = rt::FileStream::create();
        _splashFileStream->open(file, rt::FileMode::READ);
        rt::ByteArray buffer;
        _splashFileStream->readBytes(buffer);
        _splashFileStream->close();
        bytes.assign(buffer.bytes().begin(), buffer.bytes().end());
    } catch (const std::exception& e) {
        // A splash that cannot even be read is a splash that failed to load: the game starts
        // without it rather than not at all.
        _splashFailed(e.what());
        return;
    }
    // Decoded as soon as it is loaded; an image brings no code.
    _splashLoader = rt::Loader::create();
    auto me = self();
    const auto& info = _splashLoader->contentLoaderInfo();
    // Both outcomes are listened for before loadBytes() is called, so neither can be missed.
    info->addEventListener(rt::Event::COMPLETE, me, &BrimblePreloader::_onSplashLoaded, false, 0, true);
    info->addEventListener(
        rt::IOErrorEvent::IO_ERROR, me, &BrimblePreloader::_onIOErrorLoadingSplashScreen, false, 0, true);
    _splashLoader->loadBytes(std::move(bytes));
}

void BrimblePreloader::_onSplashLoaded()
{
    const auto& info = _splashLoader->contentLoaderInfo();
    info->removeEventListener(rt::Event::COMPLETE, this, &BrimblePreloader::_onSplashLoaded);
    _splashScreen = info->content();
    if (!_splashScreen) {
        _splashFailed("the splash image has no content");
        return;
    }
    if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(_splashScreen))
        bitmap->setSmoothing(true);
    // Stretched over the whole screen from the top-left corner.
    _splashScreen->setX(0);
    _splashScreen->setY(0);
    _splashScreen->setWidth(_stageWidth);
    _splashScreen->setHeight(_stageHeight);
    addChild(_splashScreen);
    // The requests start on the frame after the splash is on screen.
    addEventListener(rt::Event::ENTER_FRAME, self(), &BrimblePreloader::_onStartNetworkCallsFrame, false, 0, true);
}

void BrimblePreloader::_onIOErrorLoadingSplashScreen(rt::IOErrorEvent& event)
{
    _splashFailed(event.text());
}

// Joins the normal path without a splash. _splashScreen is null here, which _onSwfDisplayed()
// checks for.
void BrimblePreloader::_splashFailed(const std::string& text)
{
    Logger::debug("Splash screen failed to load", text);
    _startNetworkCalls();
}

void BrimblePreloader::_onStartNetworkCallsFrame()
{
    removeEventListener(rt::Event::ENTER_FRAME, this, &BrimblePreloader::_onStartNetworkCallsFrame);
    _startNetworkCalls();
}

void BrimblePreloader::_startNetworkCalls()
{
    BrimbleStartupLoader::instance().init();
    // Making the root is put off to a frame event, so init() has returned before that work begins.
    addEventListener(rt::Event::ENTER_FRAME, self(), &BrimblePreloader::_loadSwfFile, false, 0, true);
}

void BrimblePreloader::_loadSwfFile()
{
    // Without this removal a new root would be made on every frame.
    removeEventListener(rt::Event::ENTER_FRAME, this, &BrimblePreloader::_loadSwfFile);
    // The game is linked into this program: where its module would be read and instantiated, the
    // root is made, now that the early requests are on their way.
    _onSwfReady(_makeRoot ? _makeRoot() : nullptr);
}

void BrimblePreloader::_onSwfReady(std::shared_ptr<rt::DisplayObject> root)
{
    auto stage = _stage.lock();
    if (!root || !stage) {
        Logger::debug("The game's root could not be made");
        return;
    }
    // Set before the held launch is dispatched, so an invoke arriving during that dispatch is
    // forwarded by onInvoke() instead of being stored again.
    _mainSwf = std::move(root);
    // Delivered before the root joins the stage, so the root must be listening for it by the time
    // the factory returns.
    if (_invokeEvent) {
        std::shared_ptr<rt::InvokeEvent> launch = std::move(_invokeEvent);
        _invokeEvent.reset();
        _mainSwf->dispatchEvent(launch);
    }
    stage->addChild(_mainSwf);
    _mainSwf->addEventListener(rt::Event::COMPLETE, self(), &BrimblePreloader::_onSwfDisplayed, false, 0, true);
}

void BrimblePreloader::_onSwfDisplayed()
{
    if (auto stage = _stage.lock())
        stage->setColor(WHITE);
    // Null when the splash failed or was already taken down, so a repeated COMPLETE only sets the
    // stage colour again.
    if (!_splashScreen)
        return;
    if (auto parent = _splashScreen->parent())
        parent->removeChild(_splashScreen);
    _splashImagePath.clear();
    _splashScreen.reset();
    _splashLoader.reset();
    _splashFileStream.reset();
}

// Forwards a clone once the root exists; before that it stores one, since the event is only
// borrowed for this call.
void BrimblePreloader::onInvoke(rt::InvokeEvent& event)
{
    if (_mainSwf) {
        _mainSwf->dispatchEvent(std::static_pointer_cast<rt::InvokeEvent>(event.clone()));
        return;
    }
    // Only the latest launch before the root exists is kept.
    _invokeEvent = std::static_pointer_cast<rt::InvokeEvent>(event.clone());
}

} // namespace brimble
