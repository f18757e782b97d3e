/*
 * Holds the sign-in flow's single navigation container and moves its screens by class name.
 * instance() builds the container on first use through make(), the one path on which the
 * constructor does not throw. The show operations go through push(), which logs an optional event
 * and then pushes the screen, while showWelcomeScreen() first returns to the root and chooses the
 * step to put on it. Two outside signals act on the container: a language change disposes cached
 * screens, and a stage resize runs initialize() again.
 */
#include "ui/screens/authentication/AuthNavigationContainer.h"

#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/TrackingController.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "ui/screens/authentication/AuthAbstractScreen.h"
#include "ui/screens/authentication/AuthForgotPasswordScreen.h"
#include "ui/screens/authentication/AuthLogInScreen.h"
#include "ui/screens/authentication/AuthPermissionRefusedScreen.h"
#include "ui/screens/authentication/AuthSignUpEmailScreen.h"
#include "ui/screens/authentication/AuthSignUpEmailTrialScreen.h"
#include "ui/screens/authentication/AuthSignUpFacebookScreen.h"
#include "ui/screens/authentication/AuthTermsAndPrivacyScreen.h"
#include "ui/screens/authentication/AuthWelcomeBackScreen.h"
#include "ui/screens/authentication/AuthWelcomeScreen.h"
#include "ui/screens/authentication/AuthWelcomeTrialScreen.h"

namespace brimble {

namespace {

// Kept for the life of the program: never destroyed at exit, where the display list it holds
// would outlive the statics its screens use.
std::shared_ptr<AuthNavigationContainer>& theInstance()
{
    static auto* held = new std::shared_ptr<AuthNavigationContainer>();
    // As a function static this registers once, on the first request for the container.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::AuthNavigationContainer", &AuthNavigationContainer::resetForTesting};
    return *held;
}
bool& constructing()
{
    // Raised only while make() runs the constructor. The constructor reads it to tell that call
    // from a direct one.
    static bool flag {false};
    return flag;
}

void logEvent(const std::string& name)
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, rt::Value::null());
}

AuthNavigationContainer* containerOf(rt::DisplayObject& object)
{
    return dynamic_cast<AuthNavigationContainer*>(&object);
}

} // namespace

AuthNavigationContainer::AuthNavigationContainer()
{
    // The check comes before any registration, so a refused construction leaves the language
    // signal and the current IAuthNavigation instance as they were. The destructor does not run
    // for it either.
    if (!constructing())
        throw rt::Error(std::string(SINGLETON_ERROR));
    // The listener captures a bare this, so the destructor has to remove it; otherwise a later
    // language change would call reset() on a destroyed container.
    _languageListener = brimble::Listener<std::string>::create([this] { reset(); });
    SettingsController::updatedLanguage().add(_languageListener);
    setInstance(this);
}

AuthNavigationContainer::~AuthNavigationContainer()
{
    SettingsController::updatedLanguage().remove(_languageListener);
    // Cleared only if this container is still the registered one, so that another instance is not
    // unregistered by mistake.
    if (IAuthNavigation::instance() == this)
        setInstance(nullptr);
}

std::shared_ptr<AuthNavigationContainer> AuthNavigationContainer::make()
{
    constructing() = true;
    std::shared_ptr<AuthNavigationContainer> container;
    try {
        container = made(new AuthNavigationContainer());
    } catch (...) {
        // The flag has to come down on failure too, or the next direct construction would pass the
        // constructor's check.
        constructing() = false;
        throw;
    }
    constructing() = false;
    // build() waits until a shared_ptr owns the container, because weakSelf(this), as used in
    // initialize(), needs such an owner.
    container->build();
    return container;
}

std::shared_ptr<AuthNavigationContainer> AuthNavigationContainer::instance()
{
    auto& held = theInstance();
    // The slot is filled only after make() returns. A call to instance() from inside make() would
    // find it empty and start a second container; if make() throws, the slot stays empty and the
    // next call tries again.
    if (!held)
        held = make();
    return held;
}

std::shared_ptr<AuthNavigationContainer> AuthNavigationContainer::constructForTesting()
{
    return made(new AuthNavigationContainer());
}

void AuthNavigationContainer::resetForTesting()
{
    auto& held = theInstance();
    // The parent's child list also holds the container, so dropping the static pointer alone would
    // leave it alive on the stage.
    if (held && held->parent())
        held->parent()->removeChild(held);
    held.reset();
}

const rt::ClassInfo& AuthNavigationContainer::classInfo() const
{
    // The factory returns the single instance, so asking for this class by name never builds
    // another container.
    static const rt::ClassInfo& info = declareScreenClass(QUALIFIED_NAME, nullptr, [] { return instance(); });
    return info;
}

void AuthNavigationContainer::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(QUALIFIED_NAME, nullptr, [] { return instance(); });
    // Pushing and preloading go by class name, so a screen added to the flow needs its
    // registration here as well.
    AuthWelcomeScreen::registerClass();
    AuthWelcomeBackScreen::registerClass();
    AuthWelcomeTrialScreen::registerClass();
    AuthSignUpEmailScreen::registerClass();
    AuthSignUpEmailTrialScreen::registerClass();
    AuthLogInScreen::registerClass();
    AuthSignUpFacebookScreen::registerClass();
    AuthForgotPasswordScreen::registerClass();
    AuthTermsAndPrivacyScreen::registerClass();
    AuthPermissionRefusedScreen::registerClass();
    auto& slot = registry.AuthNavigationContainer;
    slot.factory = [] { return instance(); };
    // The slot passes a general display object; one that is not this container is ignored.
    slot.showWelcomeScreen = [](rt::DisplayObject& object) {
        if (auto* container = containerOf(object))
            container->showWelcomeScreen();
    };
    slot.showSignUpWithFacebookScreen = [](rt::DisplayObject& object) {
        if (auto* container = containerOf(object))
            container->showSignUpWithFacebookScreen();
    };
    slot.setCurrentFacebookEmail = [](const std::string& email) {
        if (MobileAuthController* controller = MobileAuthController::instance())
            controller->currentFacebookEmail = email;
    };
}

std::string AuthNavigationContainer::rootScreenClass() const
{
    return std::string(AuthWelcomeScreen::QUALIFIED_NAME);
}

void AuthNavigationContainer::initialize()
{
    NavigationContainer::initialize();
    auto on = stage();
    if (!on)
        return;
    // Every resize lays the container out afresh, which registers the listener anew.
    std::weak_ptr<AuthNavigationContainer> weak = weakSelf(this);
    // initialize() can also run without passing through onStageResize(), so it drops the earlier
    // listener itself. With two listeners left on the stage, a single resize would lay the
    // container out twice. The old stage is held weakly and may be gone by now.
    if (auto previous = _resizeStage.lock(); previous && _resizeListener)
        previous->removeEventListener(rt::Event::RESIZE, _resizeListener);
    _resizeListener = on->addEventListener(rt::Event::RESIZE, weak, [weak] {
        if (auto self = weak.lock())
            self->onStageResize();
    });
    _resizeStage = on;
    on->setColor(0xE8F0F4);
    // These five are also in the list that reset() disposes; the sixth there is the root welcome
    // screen.
    for (std::string_view screen : {AuthSignUpEmailScreen::QUALIFIED_NAME, AuthSignUpEmailTrialScreen::QUALIFIED_NAME,
             AuthSignUpFacebookScreen::QUALIFIED_NAME, AuthLogInScreen::QUALIFIED_NAME,
             AuthForgotPasswordScreen::QUALIFIED_NAME})
        preloadScreen(screen);
}

void AuthNavigationContainer::onStageResize()
{
    auto on = stage();
    if (!on)
        return;
    if (auto previous = _resizeStage.lock(); previous && _resizeListener)
        previous->removeEventListener(rt::Event::RESIZE, _resizeListener);
    // The zeroed identifier tells initialize() that there is no listener left to remove.
    _resizeListener = 0;
    initialize();
}

void AuthNavigationContainer::reset()
{
    // The welcome-back, trial welcome, terms and permission screens are left out and stay cached
    // across a language change.
    for (std::string_view screen : {AuthWelcomeScreen::QUALIFIED_NAME, AuthSignUpEmailScreen::QUALIFIED_NAME,
             AuthSignUpEmailTrialScreen::QUALIFIED_NAME, AuthSignUpFacebookScreen::QUALIFIED_NAME,
             AuthLogInScreen::QUALIFIED_NAME, AuthForgotPasswordScreen::QUALIFIED_NAME})
        disposeScreen(screen);
}

void AuthNavigationContainer::push(std::string_view screenClass, bool animated, std::string_view event)
{
    if (!event.empty())
        logEvent(std::string(event));
    pushScreen(screenClass, animated);
}

void AuthNavigationContainer::showWelcomeScreen()
{
    // Going back to the root first keeps repeated calls from stacking one welcome step on another.
    popToRootScreen(false);
    // The trial flag wins over remembered accounts and counts once: a guest with two remembered
    // accounts gets the trial step now and the welcome-back step on the next call.
    if (GameConstants::isTrial) {
        showWelcomeTrialScreen();
        GameConstants::isTrial = false;
        return;
    }
    if (!AuthAbstractScreen::rememberedAccounts().empty()) {
        showWelcomeBackScreen();
        return;
    }
    IGame* game = IGame::instance();
    // With nobody known, the root screen itself is the step. This event goes to the tracking
    // controller, not to the game's log that push() uses, and is dropped if either object is
    // absent.
    if (game && game->trackingController())
        game->trackingController()->logEvent("Session Start Unknown User");
}

void AuthNavigationContainer::showWelcomeTrialScreen()
{
    push(AuthWelcomeTrialScreen::QUALIFIED_NAME, false, {});
}
void AuthNavigationContainer::showWelcomeBackScreen()
{
    push(AuthWelcomeBackScreen::QUALIFIED_NAME, false, "Session Start User Not Logged In");
}
void AuthNavigationContainer::showSignUpWithFacebookScreen()
{
    push(AuthSignUpFacebookScreen::QUALIFIED_NAME, true, {});
}
void AuthNavigationContainer::showPermissionRefusedScreen()
{
    push(AuthPermissionRefusedScreen::QUALIFIED_NAME, false, {});
}
void AuthNavigationContainer::showSignUpWithEmailScreen()
{
    push(AuthSignUpEmailScreen::QUALIFIED_NAME, true, "Email");
}
void AuthNavigationContainer::showSignUpWithEmailTrialScreen()
{
    // Logs the same event as the ordinary e-mail sign-up, so the event alone does not tell the two
    // forms apart.
    push(AuthSignUpEmailTrialScreen::QUALIFIED_NAME, true, "Email");
}
void AuthNavigationContainer::showLogInScreen()
{
    push(AuthLogInScreen::QUALIFIED_NAME, true, "Login Flow");
}
void AuthNavigationContainer::showForgotPasswordScreen()
{
    push(AuthForgotPasswordScreen::QUALIFIED_NAME, true, {});
}
void AuthNavigationContainer::showTermsAndPrivacyScreen()
{
    push(AuthTermsAndPrivacyScreen::QUALIFIED_NAME, true, {});
}

} // namespace brimble
