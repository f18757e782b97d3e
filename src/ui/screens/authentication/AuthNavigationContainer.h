#pragma once

#include "async/Listener.h"
#include "logic/controller/IAuthNavigation.h"
#include "ui/generic/NavigationContainer.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

struct ScreenRegistry;

// The one screen of the sign-in flow for the screen manager: the sign-in screens move on its own
// stack, each cached once per class, under its back button. The controller and the screens move
// in it only through the show operations.
class AuthNavigationContainer : public NavigationContainer, public IAuthNavigation {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthNavigationContainer";
    static constexpr std::string_view SINGLETON_ERROR
        = "AuthNavigationContainer is a singleton, don't call its constructor directly!";

    // The container, built on first use.
    static std::shared_ptr<AuthNavigationContainer> instance();
    // Fills the screen manager's slot and makes every sign-in screen known by its class name.
    static void registerScreen(ScreenRegistry& registry);
    // Forgets the container (it is otherwise kept for the life of the program).
    static void resetForTesting();
    // Builds a second container, which throws: the one way to one is instance().
    static std::shared_ptr<AuthNavigationContainer> constructForTesting();
    ~AuthNavigationContainer() override;

    const rt::ClassInfo& classInfo() const override;
    std::string rootScreenClass() const override;
    void initialize() override;

    // Disposes the cached screens whose texts follow the language.
    virtual void reset();
    void showWelcomeScreen() override;
    virtual void showWelcomeTrialScreen();
    virtual void showWelcomeBackScreen();
    void showSignUpWithFacebookScreen() override;
    void showPermissionRefusedScreen() override;
    void showSignUpWithEmailScreen() override;
    virtual void showSignUpWithEmailTrialScreen();
    void showLogInScreen() override;
    virtual void showForgotPasswordScreen();
    void showTermsAndPrivacyScreen() override;

protected:
    AuthNavigationContainer();

private:
    static std::shared_ptr<AuthNavigationContainer> make();
    void push(std::string_view screenClass, bool animated, std::string_view event);
    void onStageResize();

    brimble::Listener<std::string>::Ref _languageListener;
    rt::ListenerId _resizeListener {0};
    std::weak_ptr<rt::Stage> _resizeStage;
};

} // namespace brimble
