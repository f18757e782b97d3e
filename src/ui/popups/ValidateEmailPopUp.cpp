/*
 * Shows one of two e-mail reminders, chosen once in the constructor from the current user's state.
 * build() prepares the art, runs the matching setup method, then fills in the parts common to
 * both: the reward text and the address. The main button of either variant leads to
 * onResendEmailClick(), which closes the popup and opens the account settings. Displays are logged
 * through track().
 */
#include "ui/popups/ValidateEmailPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "logic/User.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

namespace {

// Sends an event with a single property; without a game instance the event is dropped silently.
void track(const char* event, const char* key, const char* value)
{
    rt::Value properties = rt::Value::newObject();
    properties.set(key, value);
    if (IGame* game = IGame::instance())
        game->logEvent(event, properties);
}

// Null when there is no game or the game has no user, so callers check before using the result.
std::shared_ptr<User> currentUser()
{
    IGame* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

} // namespace

std::shared_ptr<ValidateEmailPopUp> ValidateEmailPopUp::create()
{
    return std::shared_ptr<ValidateEmailPopUp>(new ValidateEmailPopUp());
}

const rt::ClassInfo& ValidateEmailPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ValidateEmailPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ValidateEmailPopUp::classInfo() const
{
    return classRecord();
}

ValidateEmailPopUp::ValidateEmailPopUp()
{
    auto user = currentUser();
    // A missing user counts as an invalid address; the order of the test also keeps
    // hasInvalidEmail() from being called on null.
    invalidEmail = !user || user->hasInvalidEmail();
}

void ValidateEmailPopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpValidateEmail", popUp);
    place(*animation, 10);
    if (invalidEmail) {
        // The frame must change before setUpInvalid() runs, because that method looks up parts
        // belonging to this variant of the art.
        popUp->gotoAndStop("invalidEmail");
        setUpInvalid();
    } else {
        setUpValidate();
    }
    setFormatted(requirePart<rt::TextField>(popUp, "getFreeCoinsText"), emailRewardText());
    // Without a user the address field keeps whatever the art holds.
    if (auto user = currentUser())
        setFormatted(requirePart<rt::TextField>(popUp, "emailAddress"), user->getEmail());
    // The second event of each display: the setup method has already logged which of the two
    // variants was shown.
    track("Display Validate email popup", "ref", "popup_lobby");
}

void ValidateEmailPopUp::setUpValidate()
{
    setText(requirePart<rt::TextField>(popUp, "headerText"), "VALIDATE_EMAIL_TITLE");
    setText(requirePart<rt::TextField>(popUp, "descriptionText"), "POPUP_VALIDATION_EMAIL_SENT");
    setText(requirePart<rt::TextField>(popUp, "clickLinkToValidateText"), "POPUP_VALIDATION_CLICK_LINK");
    setText(requirePart<rt::TextField>(popUp, "resendEmailButton.textField"), "POPUP_VALIDATE_RESEND");
    onClick(requirePart(popUp, "resendEmailButton"), [this] { onResendEmailClick(); });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
    track("Display Popup Lobby Validate Email", "type", "email not yet validated");
}

void ValidateEmailPopUp::setUpInvalid()
{
    setText(requirePart<rt::TextField>(popUp, "headerText"), "INVALID_EMAIL_ERROR_POPUP_TITLE");
    setText(requirePart<rt::TextField>(popUp, "descriptionText"), "POPUP_VALIDATE_YOUR_EMAIL");
    setText(requirePart<rt::TextField>(popUp, "validateEmailAddressText"), "POPUP_VALIDATE_VALIDATE_EMAIL_AND");
    // The OK button's art names its caption `buttonText`; a `textfield` is taken first where the art has one.
    auto okLabel = part<rt::TextField>(popUp, "changeEmailButton.textfield", "this art names the caption buttonText");
    // Only when the first lookup finds nothing is the second, required one made.
    setText(okLabel ? okLabel : requirePart<rt::TextField>(popUp, "changeEmailButton.buttonText"), "OK_BTN");
    onClick(requirePart(popUp, "changeEmailButton"), [this] { onResendEmailClick(); });
    track("Display Popup Lobby Validate Email", "type", "email invalid");
}

// Serves both resendEmailButton and changeEmailButton. Without a screen manager it only closes the
// popup; with one, the user passed on may be null.
void ValidateEmailPopUp::onResendEmailClick()
{
    close(animation);
    // The screen change takes this popup away at once; its exit then ends off the stage.
    if (auto manager = screenManager())
        manager->showAccountSettingsScreen(currentUser());
}

} // namespace brimble
