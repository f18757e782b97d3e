/*
 * Supplies the texts and the two answers for a confirmation popup whose layout and checkbox come
 * from CheckBoxConfirmationPopUp. The base class reaches this code through the overrides
 * setupContent(), yes() and no(); the answers go on to the callbacks given to create(), and either
 * callback may be empty.
 */
#include "ui/popups/UsePowerUpConfirmationPopup.h"

#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<UsePowerUpConfirmationPopup> UsePowerUpConfirmationPopup::create(
    Callback onYesClicked, Callback onNoClicked)
{
    return std::shared_ptr<UsePowerUpConfirmationPopup>(
        new UsePowerUpConfirmationPopup(std::move(onYesClicked), std::move(onNoClicked)));
}

const rt::ClassInfo& UsePowerUpConfirmationPopup::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::UsePowerUpConfirmationPopup", &CheckBoxConfirmationPopUp::classRecord());
    return info;
}

const rt::ClassInfo& UsePowerUpConfirmationPopup::classInfo() const
{
    return classRecord();
}

UsePowerUpConfirmationPopup::UsePowerUpConfirmationPopup(Callback onYesClicked, Callback onNoClicked)
    : onYesCallback(std::move(onYesClicked))
    , onNoCallback(std::move(onNoClicked))
{
}

void UsePowerUpConfirmationPopup::setupContent()
{
    setText(requirePart<rt::TextField>(content, "title"), "CHAT_USE_POWER_UP_TITLE");
    setText(requirePart<rt::TextField>(content, "description"), "CHAT_USE_POWER_UP_DESCRIPTION");
    setText(requirePart<rt::TextField>(content, "reportCheckmark.textfield"), "CHAT_USER_POWER_UP_DONT_REMIND_ME");
}

void UsePowerUpConfirmationPopup::yes()
{
    // The callback runs before the setting is saved, so code in it that reads the setting still
    // finds the earlier value.
    if (onYesCallback)
        onYesCallback();
    // Saves the box's state either way: a ticked box stores true, an unticked one stores false.
    SettingsController::saveDontShowChatConfirmationPowerUpAgain(checkmarckChecked);
}

void UsePowerUpConfirmationPopup::no()
{
    // Declining leaves the stored reminder setting as it was, even if the box is ticked.
    if (onNoCallback)
        onNoCallback();
}

} // namespace brimble
