#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace brimble {

// Shown over the root to a guest: pair the account with Facebook, give it an e-mail address and a
// user name, or carry on as a guest.
class AuthWelcomeTrialScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthWelcomeTrialScreen";
    static std::shared_ptr<AuthWelcomeTrialScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    bool hasBackButton() const override { return false; }
    void localize() override;
    void setupClickHandlers() override;
    void onEnterTransitionStart() override;
    void onNotNowClicked();

private:
    AuthWelcomeTrialScreen();
};

// The Facebook label of the guest welcome and permission screens: a text shorter than 25
// characters is set at size 32, then centred against the button's icon.
void setFacebookButtonLabel(const std::shared_ptr<rt::DisplayObject>& button);

} // namespace brimble
