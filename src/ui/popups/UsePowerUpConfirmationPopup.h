#pragma once

// Asks whether to use a power-up in chat, with a box that stops the reminder.

#include "ui/popups/CheckBoxConfirmationPopUp.h"

namespace brimble {

class UsePowerUpConfirmationPopup final : public CheckBoxConfirmationPopUp {
public:
    static std::shared_ptr<UsePowerUpConfirmationPopup> create(Callback onYesClicked, Callback onNoClicked);
    const rt::ClassInfo& classInfo() const override;

private:
    UsePowerUpConfirmationPopup(Callback onYesClicked, Callback onNoClicked);
    void setupContent() override;
    void yes() override;
    void no() override;

    Callback onYesCallback;
    Callback onNoCallback;
};

} // namespace brimble
