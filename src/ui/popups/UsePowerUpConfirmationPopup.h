#pragma once

// Asks whether to use a power-up in chat, with a box that stops the reminder.

#include "ui/popups/CheckBoxConfirmationPopUp.h"

namespace brimble {

class UsePowerUpConfirmationPopup final : public CheckBoxConfirmationPopUp {
public:
    static std::shared_ptr<UsePowerUpConfirmationPopup> create(Callback onYesClicked, Callback onNoClicked);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

private:
    UsePowerUpConfirmationPopup(Callback onYesClicked, Callback onNoClicked);
    void setupContent() override;
    void yes() override;
    void no() override;

    Callback onYesCallback;
    Callback onNoCallback;
};

} // namespace brimble
