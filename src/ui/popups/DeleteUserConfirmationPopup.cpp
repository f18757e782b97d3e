/*
 * Supplies the texts and the Yes action for removing an opponent, on top of the shared check box
 * popup. The constructor copies the opponent's name, id and message count from the status,
 * setupContent() uses the name and the count, and yes() passes the id and the box's state to
 * PvPController.
 */
#include "ui/popups/DeleteUserConfirmationPopup.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<DeleteUserConfirmationPopup> DeleteUserConfirmationPopup::create(
    const std::shared_ptr<PvPStatus>& pvpStatus)
{
    return std::shared_ptr<DeleteUserConfirmationPopup>(new DeleteUserConfirmationPopup(pvpStatus));
}

const rt::ClassInfo& DeleteUserConfirmationPopup::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::DeleteUserConfirmationPopup", &CheckBoxConfirmationPopUp::classRecord());
    return info;
}

const rt::ClassInfo& DeleteUserConfirmationPopup::classInfo() const
{
    return classRecord();
}

DeleteUserConfirmationPopup::DeleteUserConfirmationPopup(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    if (!pvpStatus)
        return;
    // The values are copied, so the popup shows the status as it was on opening, even if messages
    // arrive later.
    opponentName = pvpStatus->getOpponentName();
    opponentId = pvpStatus->getOpponentId().value_or("");
    messageExchanged = pvpStatus->getMessagesReceivedCount();
}

void DeleteUserConfirmationPopup::setupContent()
{
    setText(requirePart<rt::TextField>(content, "title"), "DELETE_USER_POPUP_TITLE");
    // The opponent's name is put into the translated text before the whole is formatted.
    setFormatted(requirePart<rt::TextField>(content, "description"),
        replaceFirst(TranslationManager::getText("DELETE_USER_POPUP_DESCRIPTION"), "{player}", opponentName));
    setText(requirePart<rt::TextField>(content, "reportCheckmark.textfield"), "DELETE_USER_REPORT");
    // The box is offered when chat is on and the opponent has written: a count of 0 hides it, 1
    // shows it. While hidden it cannot be tapped, so checkmarckChecked stays false.
    requirePart(content, "reportCheckmark")->setVisible(GameConstants::isChatActivated && messageExchanged > 0);
}

void DeleteUserConfirmationPopup::yes()
{
    // Called before the exit starts, so the deletion does not wait for the animation. Without a
    // controller nothing is deleted, and the popup closes all the same.
    if (PvPController* pvp = PvPController::instance())
        pvp->deletePvpStatus(opponentId, checkmarckChecked);
}

} // namespace brimble
