#pragma once

// Reminds a player to validate the account's e-mail address, or, when the platform account holds
// none, asks for one; both lead to the account settings.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class ValidateEmailPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<ValidateEmailPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    bool isInvalidEmail() const { return invalidEmail; }

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    ValidateEmailPopUp();
    void build() override;
    void setUpValidate();
    void setUpInvalid();
    void onResendEmailClick();

    bool invalidEmail {false};
};

} // namespace brimble
