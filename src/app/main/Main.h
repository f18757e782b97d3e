#pragma once

#include "async/Future.h"
#include "runtime/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Event;
class InvokeEvent;
class Stage;
class StageOrientationEvent;
class Timer;
class UncaughtErrorEvent;
} // namespace rt

namespace brimble {

class BackgroundFetchController;
class Game;
class IScreenManager;
class LocalRetentionController;
class MobileFlurryTracker;

// The root display object of the game. Put on the stage by the pre-loader, it sets up the stage and
// the screen metrics and, on the first frame there, starts the game: it builds the device and
// platform services, configures the platform library, builds Game, starts crash reporting,
// analytics and push registration, tells the pre-loader to remove the splash ("complete" on
// itself), starts the version check, shows the first screen and chains a returning player's
// session. Afterwards it handles going to the background and coming back, orientation changes,
// uncaught errors and launch URLs, and plays the intro animation for a player who is not logged in.
//
// Launch events reach it two ways: from the application object once the game is running, and
// dispatched on the root itself by the pre-loader. One that came before the game could handle it
// is kept (the latest only) and handed on as soon as deep links are set up.
class Main : public rt::Sprite {
public:
    // The frame rate set on every return to the foreground.
    static constexpr int TARGET_FRAMERATE = 24;
    // A return to the foreground this soon after the previous one (or the start) only wakes the
    // display: no version check, no session chain.
    static constexpr int FOCUS_IN_GRACE_MS = 400;
    // How long the intro animation shows, and the pace of its loading dots.
    static constexpr double INTRO_DURATION_MS = 2000;
    static constexpr double LOADING_DOTS_INTERVAL_MS = 200;
    // How long a social-network login flow the user left may stay pending after the return.
    static constexpr double LEFT_LOGIN_FLOW_TIMEOUT_MS = 3000;
    // The device whose system bar takes 20 pixels of the full-screen height.
    static constexpr std::string_view KINDLE_FIRE_MODEL = "Amazon Kindle Fire";
    // The fonts the art's text formats name, and the files that stand for them.
    static constexpr std::string_view FONT_FUTURA_BOLD = "Futura-Bold";
    static constexpr std::string_view FONT_FUTURA = "Futura Medium";
    static constexpr std::string_view FONT_AIRSTREAM = "Airstream";
    static constexpr std::string_view FONT_FUTURA_BOLD_FILE = "DejaVuSans-Bold.ttf";
    static constexpr std::string_view FONT_FUTURA_FILE = "DejaVuSans.ttf";
    static constexpr std::string_view FONT_AIRSTREAM_FILE = "DejaVuSerif-Bold.ttf";

    // Construction as the pre-loader's factory performs it: pre-configures tracking, starts the
    // logger and waits to be added to the stage.
    static std::shared_ptr<Main> create();
    ~Main() override;
    const rt::ClassInfo& classInfo() const override;

    // The one instance; null before construction and once it is gone.
    static Main* instance() { return s_instance; }
    // Whether one of the intro symbols is a direct child of the instance.
    static bool introIsVisible();
    // What builds the screen manager at start-up (the game's own when none is set); tests put a
    // recording double in its place.
    using ScreenManagerFactory = std::function<std::shared_ptr<IScreenManager>(const std::shared_ptr<rt::Stage>&)>;
    static void setScreenManagerFactory(ScreenManagerFactory factory) { s_screenManagerFactory = std::move(factory); }

    // The game built by onStart; null before.
    Game* game() const { return _game.get(); }
    const std::shared_ptr<MobileFlurryTracker>& flurryTracker() const { return _flurryTracker; }
    const std::shared_ptr<BackgroundFetchController>& backgroundFetchController() const
    {
        return _backgroundFetchController;
    }
    // Completes when the intro animation has ended, or at once for a logged-in player; null before
    // onStart.
    const FuturePtr<rt::Value>& introAnimation() const { return _introAnimation; }

private:
    Main();
    void construct();

    void onAddedToStage();
    void computeSize(const std::shared_ptr<rt::Stage>& stage);
    void frameHandler();
    void onStart();
    void initFonts();
    void setupDeepLinking();
    void setupLocalRetention();
    FuturePtr<rt::Value> showIntroAnimation();
    void onFocusOut();
    void onFocusIn(rt::Event& event);
    void onOrientationChanging(rt::StageOrientationEvent& event);
    void uncaughtErrorHandler(rt::UncaughtErrorEvent& event);
    // A launch event from the application object.
    void onInvoke(rt::InvokeEvent& event);
    // A launch event dispatched on this root (the pre-loader's forwarding).
    void onInvokeDispatchedHere(rt::InvokeEvent& event);
    void handleDeepLink(const rt::InvokeEvent& event);
    // The session chain of a returning player, after the version check.
    void chainReturningPlayer(const FuturePtr<rt::Value>& isUserLoggedIn, const FuturePtr<rt::Value>& checkVersion);

    static inline Main* s_instance {nullptr};
    static inline ScreenManagerFactory s_screenManagerFactory;

    int _lastFocusIn {0};
    std::shared_ptr<rt::Timer> loadingTimer;
    FuturePtr<rt::Value> _introAnimation;
    std::shared_ptr<MobileFlurryTracker> _flurryTracker;
    std::shared_ptr<BackgroundFetchController> _backgroundFetchController;
    std::shared_ptr<LocalRetentionController> _localRetention;
    std::unique_ptr<Game> _game;
    bool _started {false};
    // Deep links are set up: launch events come from the application object from now on.
    bool _deepLinkingReady {false};
    // The latest launch event dispatched on this root before deep links were set up.
    std::shared_ptr<rt::InvokeEvent> _invokeEvent;
    // Callbacks of timers and futures check it, so none runs after the root is gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
