#pragma once

// What the player can do about an e-mail address not yet validated: have the validation link sent
// again, or change the address in the account settings. The sheet of the invite options carries
// it and closes the same way.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class EmailActionPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<EmailActionPopUp> create();
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;
    std::shared_ptr<rt::MovieClip> resendButton;
    std::shared_ptr<rt::MovieClip> changeButton;

private:
    EmailActionPopUp() = default;
    void build() override;
    std::shared_ptr<rt::MovieClip> addAction(std::string_view captionKey, Callback action);
    void onResend();
    void onChange();
    void closeOptions();
};

} // namespace brimble
