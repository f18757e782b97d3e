#pragma once

#include "ui/screens/GenericScreen.h"

#include <string_view>

namespace brimble {

class NativeText;
struct ScreenRegistry;

// Where a signed-in player sets a new password: typed twice, sent once both agree.
class ChangePasswordScreen : public GenericScreen {
public:
    static constexpr std::string_view PASSWORD_TEXTFIELD = "PasswordTextfield";
    static constexpr std::string_view PASSWORD_CONFIRMATION_TEXTFIELD = "PasswordConfirmationTextfield";

    static std::shared_ptr<ChangePasswordScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    std::shared_ptr<NativeText> passwordField() const;
    std::shared_ptr<NativeText> passwordConfirmationField() const;
    // The OK button, enabled only while both fields hold text.
    std::shared_ptr<rt::DisplayObject> okButton() const;

protected:
    ChangePasswordScreen();
    void setup() override;

private:
    void updatePassword();
    void updateOkButton();
};

} // namespace brimble
