#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace brimble {

// Shown over the root when the device remembers accounts: the two used last as one-tap buttons,
// and a not-you control back to the root.
class AuthWelcomeBackScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthWelcomeBackScreen";
    static std::shared_ptr<AuthWelcomeBackScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    bool hasBackButton() const override { return false; }
    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;
    void onExitTransitionComplete() override;
    void setupButtonWithPotentialAccount(
        const std::shared_ptr<rt::DisplayObject>& button, const std::shared_ptr<brim::BrimPotentialAccount>& account);
    static void onPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container);

private:
    AuthWelcomeBackScreen();
};

} // namespace brimble
