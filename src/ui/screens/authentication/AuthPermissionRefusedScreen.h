#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace brimble {

// After a cancelled Facebook log-in: why the game asks for Facebook, and a new attempt.
class AuthPermissionRefusedScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthPermissionRefusedScreen";

    static std::shared_ptr<AuthPermissionRefusedScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;

    bool hasBackButton() const override { return false; }
    void localize() override;
    void setupClickHandlers() override;

private:
    AuthPermissionRefusedScreen();
};

} // namespace brimble
