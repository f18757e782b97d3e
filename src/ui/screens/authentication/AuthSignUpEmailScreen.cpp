/*
 * Runs the e-mail sign-up form: two native text fields stand in for the clip's input boxes while
 * the screen is shown, and the go button sends their text to the auth controller. The fields are
 * created once the enter transition completes and disposed when the exit starts, and code in
 * between finds them by id through NativeText::getById. What the player types is remembered in the
 * controller's currentEmailInput and currentUsernameInput, from which resetTextFields fills the
 * boxes again. Focusing the user-name field triggers the suggestion made from the e-mail address.
 */
#include "ui/screens/authentication/AuthSignUpEmailScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "core/seams/IGame.h"
#include "logic/Errors.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/TrackingController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthSignUpEmailScreen)

AuthSignUpEmailScreen::AuthSignUpEmailScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthSignUpEmailScreenMC");
}

// A local part of "Jo-Ann+news" becomes "jo-ann+news", then "jo-ann", then "joann" once the hyphen
// is filtered out. The result can be empty, for example when the address starts with "+".
std::string AuthSignUpEmailScreen::suggestUsername(const std::string& email)
{
    std::string lower = rt::toLowerCase(email);
    // Without an "@", find returns npos and substr keeps the whole string, so a half-typed address
    // still gives a suggestion. The "+" cut below works the same way.
    std::string local = lower.substr(0, lower.find('@'));
    local = local.substr(0, local.find('+'));
    std::string kept;
    for (char c : local) {
        // Bytes of non-ASCII letters fail these ranges and are dropped, so the result is plain
        // ASCII: cutting it at 25 bytes cannot split a character, and its size equals its
        // character count.
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (allowed)
            kept.push_back(c);
    }
    return kept.substr(0, USERNAME_MAX_CHARS);
}

rt::Value AuthSignUpEmailScreen::usernameFieldProperties()
{
    rt::Value properties = rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "go"}});
    // Where the restriction is left out, the field itself does not filter what is typed. Capitals
    // are allowed here because onGoButtonClicked lowers the name before sending it.
    if (!NativeText::isBuggy())
        properties.set("restrict", rt::Value("a-zA-Z0-9_."));
    return properties;
}

std::shared_ptr<NativeText> AuthSignUpEmailScreen::emailField() const
{
    return NativeText::getById(AUTH_SIGNUP_EMAIL_TEXTFIELD);
}

std::shared_ptr<NativeText> AuthSignUpEmailScreen::usernameField() const
{
    return NativeText::getById(AUTH_SIGNUP_USERNAME_TEXTFIELD);
}

void AuthSignUpEmailScreen::initialize()
{
    AuthSignUpAbstractScreen::initialize();
    resetTextFields();
}

void AuthSignUpEmailScreen::localize()
{
    AuthSignUpAbstractScreen::localize();
    setText("emailLabelTextfield", "EMAIL_LABEL");
    setText("emailDetailsTextfield", "WILL_SEND_ACTIVATION_LINK");
    setText("usernameLabelTextfield", "USERNAME_LABEL");
    setText("facebookButton.textfield", "LOGIN_WITH_FB");
    UIUtils::verticalCenterTextfieldWithSibling(requirePart<rt::TextField>(_screen, "facebookButton.textfield"),
        requirePart(_screen, "facebookButton.facebookIcon"));
}

void AuthSignUpEmailScreen::setupClickHandlers()
{
    AuthSignUpAbstractScreen::setupClickHandlers();
    std::weak_ptr<AuthSignUpEmailScreen> weak = weakSelf(this);
    tap(requirePart(_screen, "facebookButton"), [weak] {
        if (auto self = weak.lock())
            self->onFacebookClick();
    });
}

void AuthSignUpEmailScreen::onFacebookClick()
{
    IGame* game = IGame::instance();
    if (game && game->trackingController())
        game->trackingController()->logEvent("Email Signup Facebook Login Shortcut");
    if (MobileAuthController* auth = controller())
        auth->loginWithFacebook();
}

// An absent controller gives empty boxes. This runs at initialize and again when the enter
// transition completes, so text remembered in the meantime is picked up before the native fields
// replace the boxes.
void AuthSignUpEmailScreen::resetTextFields()
{
    MobileAuthController* auth = controller();
    resetInputBox("emailTextfield", auth ? auth->currentEmailInput : std::string());
    resetInputBox("usernameTextfield", auth ? auth->currentUsernameInput : std::string());
}

void AuthSignUpEmailScreen::setupTextFields()
{
    // The focus callback is stored with the field, so it holds the screen weakly and does nothing
    // once the screen is gone.
    std::weak_ptr<AuthSignUpEmailScreen> weak = weakSelf(this);
    auto email = replaceInputBox("emailTextfield", std::string(AUTH_SIGNUP_EMAIL_TEXTFIELD), true, nullptr, {});
    auto username = replaceInputBox(
        "usernameTextfield", std::string(AUTH_SIGNUP_USERNAME_TEXTFIELD), false,
        [weak](const std::shared_ptr<NativeText>& instance) {
            if (auto self = weak.lock())
                self->onAssignFocusSuggestUsername(instance);
        },
        usernameFieldProperties());
    if (email)
        email->onChangeCallback
            = rememberOnChange(AUTH_SIGNUP_EMAIL_TEXTFIELD, &MobileAuthController::currentEmailInput);
    if (username) {
        username->onChangeCallback
            = rememberOnChange(AUTH_SIGNUP_USERNAME_TEXTFIELD, &MobileAuthController::currentUsernameInput);
        username->setMaxChars(USERNAME_MAX_CHARS);
        // Set inside the username check because the action needs that field as its target: enter
        // in the e-mail box moves on to the user name.
        setEnterAction("emailTextfield", focusOn(username));
    }
}

void AuthSignUpEmailScreen::fillSuggestedUsername()
{
    // Looked up by id rather than through a screen, which lets the trial screen use this function
    // for its own fields under the same ids.
    auto email = NativeText::getById(AUTH_SIGNUP_EMAIL_TEXTFIELD);
    auto username = NativeText::getById(AUTH_SIGNUP_USERNAME_TEXTFIELD);
    // This can run at repeated focus, so a filled user name must end it here, or the player's
    // choice would be overwritten.
    if (!email || !username || email->text().empty() || !username->text().empty())
        return;
    std::string suggestion = suggestUsername(email->text());
    username->setText(suggestion);
    // The suggestion stands selected: accepted as it is, or replaced by what the player types
    // rather than lengthened by it.
    if (const auto& native = username->stageText(); native && !native->disposed())
        native->selectRange(0, static_cast<int>(suggestion.size()));
}

void AuthSignUpEmailScreen::onAssignFocusSuggestUsername(const std::shared_ptr<NativeText>&)
{
    fillSuggestedUsername();
    draw();
}

// The order matters: the boxes get their text first, setupTextFields then creates the fields, and
// draw and the arrival focus refer to those fields by id.
void AuthSignUpEmailScreen::onEnterTransitionComplete()
{
    AuthSignUpAbstractScreen::onEnterTransitionComplete();
    resetTextFields();
    setupTextFields();
    draw();
    focusOnArrival(AUTH_SIGNUP_EMAIL_TEXTFIELD, AUTH_SIGNUP_USERNAME_TEXTFIELD, true);
}

void AuthSignUpEmailScreen::onExitTransitionStart()
{
    AuthSignUpAbstractScreen::onExitTransitionStart();
    disposeNativeText(AUTH_SIGNUP_EMAIL_TEXTFIELD);
    disposeNativeText(AUTH_SIGNUP_USERNAME_TEXTFIELD);
}

void AuthSignUpEmailScreen::draw()
{
    AuthSignUpAbstractScreen::draw();
    updateGoButton({AUTH_SIGNUP_EMAIL_TEXTFIELD, AUTH_SIGNUP_USERNAME_TEXTFIELD});
    // Redrawing also runs the base class's localize, which fits the privacy sentence again.
    localize();
}

void AuthSignUpEmailScreen::onGoButtonClicked()
{
    MobileAuthController* auth = controller();
    if (goButtonDisabled() || !auth)
        return;
    // The address goes out as typed, while the user name is lowered to match the form of the
    // suggestions.
    auth->signupWithEmail(
            nativeText(AUTH_SIGNUP_EMAIL_TEXTFIELD), rt::toLowerCase(nativeText(AUTH_SIGNUP_USERNAME_TEXTFIELD)))
        ->mapResult([](const Errors::Result& result) {
            if (result.isRight())
                return result;
            // The failure is reduced to its code, then passed through the e-mail grouping and the
            // user-name grouping, so that specific codes can reach the handler below as the two
            // general keys it matches. A successful result skips this.
            auto coded = Errors::Result::Left(Failure(rt::Value(errorCode(result.left()))));
            return Errors::groupUsernameErrors(Errors::groupEmailErrors(coded));
        })
        ->onError(fieldErrorHandler({{"INVALID_EMAIL", "emailTextfield"}, {"INVALID_USERNAME", "usernameTextfield"}}));
}

} // namespace brimble
