#pragma once

#include "runtime/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Bitmap;
class DisplayObject;
class Event;
class FileStream;
class IOErrorEvent;
class InvokeEvent;
class Loader;
class Stage;
} // namespace rt

namespace brimble {

// The first thing on the stage. It fixes the stage to portrait, shows a full-screen splash chosen
// by the screen's aspect ratio, starts the start-up loader's early requests on the frame after the
// splash is shown, makes the game's root on the frame after that, puts the root on the stage,
// hands launch events on to it and removes the splash once the root says it shows itself.
//
// Contract with the root (the factory's product, the game's Main):
// - it is made only after BrimbleStartupLoader::instance().init() has run, and added to the stage
//   above the pre-loader, which still shows the splash;
// - it receives launch ("invoke") events dispatched on itself: the latest one that came before it
//   existed is dispatched on it just before it is added to the stage, later ones at once. The root
//   must take launch events from there, not only from the application object, or a launch URL
//   that arrived early is lost;
// - once it shows itself it dispatches "complete" on itself, and the splash goes.
//
// Every listener here is weak: the stage owns the pre-loader, nothing else keeps it alive.
class BrimblePreloader : public rt::Sprite {
public:
    using RootFactory = std::function<std::shared_ptr<rt::DisplayObject>()>;

    static constexpr std::string_view SPLASH_16_9 = "Splash-568h@2x.png";
    static constexpr std::string_view SPLASH_3_2 = "Splash@2x.png";
    static constexpr std::string_view SPLASH_4_3 = "Splash-Portrait@2x~ipad.png";
    static constexpr std::uint32_t WHITE = 0xFFFFFF;

    // Adds the pre-loader to `stage` and waits there for a portrait stage.
    static std::shared_ptr<BrimblePreloader> create(const std::shared_ptr<rt::Stage>& stage, RootFactory makeRoot);
    const rt::ClassInfo& classInfo() const override;

    // The application object's launch event.
    void onInvoke(rt::InvokeEvent& event);

    // The splash image for a screen of this full-screen size, in either orientation.
    static std::string_view splashImageFor(double width, double height);

    bool started() const { return _started; }
    const std::string& splashImagePath() const { return _splashImagePath; }
    const std::shared_ptr<rt::DisplayObject>& splashScreen() const { return _splashScreen; }
    const std::shared_ptr<rt::DisplayObject>& mainSwf() const { return _mainSwf; }

protected:
    explicit BrimblePreloader(RootFactory makeRoot);

private:
    void construct(const std::shared_ptr<rt::Stage>& stage);
    std::shared_ptr<BrimblePreloader> self();

    void _onStageChange();
    void _start();
    void _onSplashLoaded();
    void _onIOErrorLoadingSplashScreen(rt::IOErrorEvent& event);
    void _splashFailed(const std::string& text);
    void _startNetworkCalls();
    void _onStartNetworkCallsFrame();
    void _loadSwfFile();
    void _onSwfReady(std::shared_ptr<rt::DisplayObject> root);
    void _onSwfDisplayed();

    RootFactory _makeRoot;
    std::weak_ptr<rt::Stage> _stage;
    bool _started {false};
    std::string _splashImagePath;
    std::shared_ptr<rt::DisplayObject> _splashScreen;
    std::shared_ptr<rt::Loader> _splashLoader;
    std::shared_ptr<rt::FileStream> _splashFileStream;
    std::shared_ptr<rt::DisplayObject> _mainSwf;
    std::shared_ptr<rt::InvokeEvent> _invokeEvent;
    double _stageWidth {0};
    double _stageHeight {0};
};

} // namespace brimble
