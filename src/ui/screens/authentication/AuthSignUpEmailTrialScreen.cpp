/*
 * Runs the trial account's sign-up form, with the same two native fields, ids, suggestion and
 * remembered input as AuthSignUpEmailScreen. It calls AuthAbstractScreen directly for its shared
 * steps, so it sets the go button's label and tap itself. Fields exist from the end of the enter
 * transition to the start of the exit. Here the suggestion hangs on the e-mail field's focus, and
 * the two buttons lead to signupWithTrialAccount and pairWithFacebook.
 */
#include "ui/screens/authentication/AuthSignUpEmailTrialScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"
#include "ui/screens/authentication/AuthSignUpEmailScreen.h"

namespace brimble {

namespace {
// These must stay equal to the e-mail screen's ids: fillSuggestedUsername looks the fields up by
// those constants, and with other ids it would find nothing here and return without a suggestion.
constexpr std::string_view EMAIL_ID = AuthSignUpEmailScreen::AUTH_SIGNUP_EMAIL_TEXTFIELD;
constexpr std::string_view USERNAME_ID = AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD;
} // namespace

BRIMBLE_AUTH_SCREEN(AuthSignUpEmailTrialScreen)

AuthSignUpEmailTrialScreen::AuthSignUpEmailTrialScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthSignUpEmailTrialScreenMC");
    // The initialize below has no addChild for the clip, unlike the one in
    // AuthSignUpAbstractScreen; this flag is set instead, before initialize can run.
    _addsClipWhenBuilt = true;
}

std::shared_ptr<NativeText> AuthSignUpEmailTrialScreen::emailField() const
{
    return NativeText::getById(EMAIL_ID);
}
std::shared_ptr<NativeText> AuthSignUpEmailTrialScreen::usernameField() const
{
    return NativeText::getById(USERNAME_ID);
}

void AuthSignUpEmailTrialScreen::initialize()
{
    AuthAbstractScreen::initialize();
    resetTextFields();
}

void AuthSignUpEmailTrialScreen::localize()
{
    AuthAbstractScreen::localize();
    setText("createAccountTextfield", "CREATE_ACCOUNT_AND_START_ROCKING");
    setText("emailLabelTextfield", "EMAIL_LABEL");
    setText("emailDetailsTextfield", "WILL_SEND_ACTIVATION_LINK");
    setText("usernameLabelTextfield", "USERNAME_LABEL");
    setText("goButton.textfield", "GO_BTN");
    setText("facebookButton.textfield", "LOGIN_WITH_FB");
    UIUtils::verticalCenterTextfieldWithSibling(requirePart<rt::TextField>(_screen, "facebookButton.textfield"),
        requirePart(_screen, "facebookButton.facebookIcon"));
}

void AuthSignUpEmailTrialScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    std::weak_ptr<AuthSignUpEmailTrialScreen> weak = weakSelf(this);
    tap(requirePart(_screen, "goButton"), [weak] {
        if (auto self = weak.lock())
            self->onGoButtonClicked();
    });
    // Nothing of the screen is captured, as the controller is fetched at the moment of the tap.
    // The call pairs with Facebook, where the e-mail screen logs in with it.
    tap(requirePart(_screen, "facebookButton"), [] {
        if (MobileAuthController* auth = controller())
            auth->pairWithFacebook();
    });
}

void AuthSignUpEmailTrialScreen::resetTextFields()
{
    MobileAuthController* auth = controller();
    resetInputBox("emailTextfield", auth ? auth->currentEmailInput : std::string());
    resetInputBox("usernameTextfield", auth ? auth->currentUsernameInput : std::string());
}

void AuthSignUpEmailTrialScreen::setupTextFields()
{
    std::weak_ptr<AuthSignUpEmailTrialScreen> weak = weakSelf(this);
    // The same options as the e-mail preset, given here with the suggestion as focus callback.
    rt::Value emailProperties = rt::Value::object({{"softKeyboardType", "email"}, {"returnKeyLabel", "next"}});
    // The leading caret turns the list into exclusions: spaces, line breaks and commas are
    // refused, and other characters pass.
    if (!NativeText::isBuggy())
        emailProperties.set("restrict", rt::Value("^ \r\n,"));
    auto email = replaceInputBox(
        "emailTextfield", std::string(EMAIL_ID), false,
        [weak](const std::shared_ptr<NativeText>& instance) {
            if (auto self = weak.lock())
                self->onAssignFocusSuggestUsername(instance);
        },
        emailProperties);
    // No focus callback is given for the user name, since the suggestion is tied to the e-mail
    // field on this screen.
    auto username = replaceInputBox("usernameTextfield", std::string(USERNAME_ID), false, nullptr,
        AuthSignUpEmailScreen::usernameFieldProperties());
    if (email)
        email->onChangeCallback = rememberOnChange(EMAIL_ID, &MobileAuthController::currentEmailInput);
    if (username) {
        username->onChangeCallback = rememberOnChange(USERNAME_ID, &MobileAuthController::currentUsernameInput);
        // The same limit of 25 that suggestUsername cuts to, so a suggestion always fits the
        // field.
        username->setMaxChars(AuthSignUpEmailScreen::USERNAME_MAX_CHARS);
        setEnterAction("emailTextfield", focusOn(username));
        // Enter walks through the form: from the e-mail box to the user name, and from there to
        // the go button.
        setEnterAction("usernameTextfield", clickGoButton());
    }
    // The e-mail field, which carries the suggestion callback, takes focus before the user name.
    // The stage's own focus is cleared last, after both calls.
    if (email)
        email->assignFocus();
    if (username)
        username->assignFocus();
    if (auto on = stage())
        on->setFocus(nullptr);
}

// With an empty e-mail field nothing is suggested, so a first visit leaves the user name blank; an
// address remembered from earlier input can yield one at once. The redraw then lets the go button
// take account of the new text.
void AuthSignUpEmailTrialScreen::onAssignFocusSuggestUsername(const std::shared_ptr<NativeText>&)
{
    AuthSignUpEmailScreen::fillSuggestedUsername();
    draw();
}

// Fields are created after the boxes are refilled and before draw, which reads them by id to
// update the go button.
void AuthSignUpEmailTrialScreen::onEnterTransitionComplete()
{
    AuthAbstractScreen::onEnterTransitionComplete();
    resetTextFields();
    setupTextFields();
    draw();
}

// Disposing the fields does not lose the input, because the change callbacks are tied to the
// controller's two strings and resetTextFields reads those on the next entry.
void AuthSignUpEmailTrialScreen::onExitTransitionStart()
{
    AuthAbstractScreen::onExitTransitionStart();
    disposeNativeText(EMAIL_ID);
    disposeNativeText(USERNAME_ID);
}

void AuthSignUpEmailTrialScreen::draw()
{
    AuthAbstractScreen::draw();
    updateGoButton({EMAIL_ID, USERNAME_ID});
    localize();
}

void AuthSignUpEmailTrialScreen::onGoButtonClicked()
{
    MobileAuthController* auth = controller();
    // A tap, or enter in the user-name box, can arrive while the button is disabled, so the state
    // is checked here before a request goes out.
    if (goButtonDisabled() || !auth)
        return;
    // Only the exact keys are matched here: the server's specific codes leave both boxes as they are.
    auth->signupWithTrialAccount(nativeText(EMAIL_ID), rt::toLowerCase(nativeText(USERNAME_ID)))
        ->onError(fieldErrorHandler({{"INVALID_EMAIL", "emailTextfield"}, {"INVALID_USERNAME", "usernameTextfield"}}));
}

} // namespace brimble
