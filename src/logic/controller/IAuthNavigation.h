#pragma once

// The sign-in screen stack as the sign-in controller moves in it: the stack registers itself here
// when it is built, so the controller reaches it without depending on the screens.

namespace brimble {

class IAuthNavigation {
public:
    virtual ~IAuthNavigation() = default;

    virtual void showWelcomeScreen() = 0;
    virtual void showSignUpWithFacebookScreen() = 0;
    virtual void showPermissionRefusedScreen() = 0;
    virtual void showSignUpWithEmailScreen() = 0;
    virtual void showLogInScreen() = 0;
    virtual void showTermsAndPrivacyScreen() = 0;

    // The stack built last, or null before it exists.
    static IAuthNavigation* instance() { return s_instance; }
    static void setInstance(IAuthNavigation* navigation) { s_instance = navigation; }

private:
    static inline IAuthNavigation* s_instance {nullptr};
};

} // namespace brimble
