/*
 * Declares the log-in form, the identifiers of its two native fields and the colours its link
 * switches between.
 */
#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

#include <cstdint>

namespace brimble {

class NativeText;

// Log-in with an e-mail address and a password, with the link to the password reset.
class AuthLogInScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthLogInScreen";
    // The two identifiers must differ, since each field is found again by its identifier alone
    // when it is read, focused or disposed.
    static constexpr std::string_view AUTH_LOGIN_EMAIL_TEXTFIELD = "AuthLoginEmailTextfield";
    static constexpr std::string_view AUTH_LOGIN_PASSWORD_TEXTFIELD = "AuthLoginPasswordTextfield";
    // The forgot-password link's colours, pressed and resting.
    static constexpr std::uint32_t LINK_PRESSED_COLOR = 0x0CA8D6;
    static constexpr std::uint32_t LINK_RESTING_COLOR = 0x116785;

    static std::shared_ptr<AuthLogInScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<NativeText> emailField() const;
    std::shared_ptr<NativeText> passwordField() const;

    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;
    void draw() override;
    void onEnterTransitionComplete() override;
    void onExitTransitionStart() override;
    void onGoButtonClicked();
    void resetTextFields();
    void setupTextFields();
    void setupForgotPasswordLink();

private:
    // Private, so that create() hands the screen out in a shared_ptr; the tap handler's weak
    // pointer depends on that.
    AuthLogInScreen();
    // Set once the link's press listeners are in place. initialize() runs again on later visits,
    // and without this flag each visit would add another pair.
    bool _linkSetUp {false};
};

} // namespace brimble
