/*
 * Declares the password-reset form together with the identifier of its native e-mail field,
 * through which code outside the class can reach that field.
 */
#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace brimble {

class NativeText;

// Sends a password-reset mail for an address, then goes back to the log-in screen.
class AuthForgotPasswordScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthForgotPasswordScreen";
    // Setting up, reading, focusing and disposing the field all go by this one key, so they must
    // keep using the same value.
    static constexpr std::string_view AUTH_FORGOT_PASSWORD_EMAIL_TEXTFIELD = "AuthForgotPasswordEmailTextfield";

    static std::shared_ptr<AuthForgotPasswordScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<NativeText> emailField() const;

    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;
    void draw() override;
    void onEnterTransitionComplete() override;
    void onExitTransitionStart() override;
    void onGoButtonClicked();
    void resetTextFields();
    void setupTextFields();

private:
    // Private, so a screen comes from create() in a shared_ptr, which weakSelf(this) in the
    // handlers needs.
    AuthForgotPasswordScreen();
};

} // namespace brimble
