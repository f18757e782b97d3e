#pragma once

#include "ui/screens/authentication/AuthSignUpAbstractScreen.h"

#include <string>

namespace brimble {

class NativeText;

// A new account from an e-mail address and a user name, under the terms of use, with a shortcut
// to the Facebook log-in.
class AuthSignUpEmailScreen : public AuthSignUpAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthSignUpEmailScreen";
    static constexpr std::string_view AUTH_SIGNUP_EMAIL_TEXTFIELD = "AuthSignupEmailTextfield";
    static constexpr std::string_view AUTH_SIGNUP_USERNAME_TEXTFIELD = "AuthSignupUsernameTextfield";
    static constexpr int USERNAME_MAX_CHARS = 25;

    static std::shared_ptr<AuthSignUpEmailScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    // The user name offered for an address: lower case, the part before "@" and before "+", only
    // a to z, 0 to 9, "_" and ".", at most 25 characters. A plain filter: the address is the
    // player's own text, of any length.
    static std::string suggestUsername(const std::string& email);
    // Writes the suggestion into the sign-up user-name field while it is empty and the e-mail
    // field is not; a name the player typed stays.
    static void fillSuggestedUsername();
    // The user-name fields' options: the characters allowed where the device applies them.
    static rt::Value usernameFieldProperties();

    std::shared_ptr<NativeText> emailField() const;
    std::shared_ptr<NativeText> usernameField() const;

    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;
    void draw() override;
    void onEnterTransitionComplete() override;
    void onExitTransitionStart() override;
    void onGoButtonClicked() override;
    void resetTextFields();
    void setupTextFields();
    void onFacebookClick();
    void onAssignFocusSuggestUsername(const std::shared_ptr<NativeText>& instance);

private:
    AuthSignUpEmailScreen();
};

} // namespace brimble
