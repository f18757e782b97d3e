#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace brimble {

class NativeText;

// The guest's form: gives the guest account an e-mail address and a user name, or pairs it with
// Facebook instead.
class AuthSignUpEmailTrialScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthSignUpEmailTrialScreen";

    static std::shared_ptr<AuthSignUpEmailTrialScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<NativeText> emailField() const;
    std::shared_ptr<NativeText> usernameField() const;

    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;
    void draw() override;
    void onEnterTransitionComplete() override;
    void onExitTransitionStart() override;
    void onGoButtonClicked();
    void resetTextFields();
    void setupTextFields();
    void onAssignFocusSuggestUsername(const std::shared_ptr<NativeText>& instance);

private:
    AuthSignUpEmailTrialScreen();
};

} // namespace brimble
