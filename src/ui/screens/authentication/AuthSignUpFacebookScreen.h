#pragma once

#include "ui/screens/authentication/AuthSignUpAbstractScreen.h"

namespace brimble {

// Confirms a new account for the Facebook user the controller has just identified: the name, the
// picture and the terms line.
class AuthSignUpFacebookScreen : public AuthSignUpAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthSignUpFacebookScreen";

    static std::shared_ptr<AuthSignUpFacebookScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    void localize() override;
    void onEnterTransitionStart() override;
    void onGoButtonClicked() override;

private:
    AuthSignUpFacebookScreen();
};

} // namespace brimble
