#pragma once

#include "async/Listener.h"
#include "ui/screens/authentication/AuthAbstractScreen.h"

#include <string>

namespace brimble {

// The root of the sign-in flow, for a player the device does not know: Facebook, a new e-mail
// account, log-in, or play now as a guest.
class AuthWelcomeScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthWelcomeScreen";
    static std::shared_ptr<AuthWelcomeScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;
    ~AuthWelcomeScreen() override;

    // A new clip, after a language change too.
    void reset();
    bool hasBackButton() const override { return false; }
    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;
    void onEnterTransitionStart() override;

    bool facebookTextfieldCentered() const { return _facebookTextfieldCentered; }

protected:
    void constructed() override;

private:
    AuthWelcomeScreen();

    bool _facebookTextfieldCentered {false};
    brimble::Listener<std::string>::Ref _languageListener;
};

} // namespace brimble
