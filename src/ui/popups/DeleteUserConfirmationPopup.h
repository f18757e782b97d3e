#pragma once

// Asks whether to delete a challenge and, when the opponent has written, whether to report them.

#include "ui/popups/CheckBoxConfirmationPopUp.h"

namespace brimble {

class PvPStatus;

class DeleteUserConfirmationPopup final : public CheckBoxConfirmationPopUp {
public:
    static std::shared_ptr<DeleteUserConfirmationPopup> create(const std::shared_ptr<PvPStatus>& pvpStatus);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

private:
    explicit DeleteUserConfirmationPopup(const std::shared_ptr<PvPStatus>& pvpStatus);
    void setupContent() override;
    void yes() override;

    std::string opponentName;
    std::string opponentId;
    int messageExchanged {0};
};

} // namespace brimble
