/*
 * Runs the log-in form: two native text fields, a go button and a link to the password reset. The
 * fields are set up once the enter transition completes and disposed as the exit transition
 * starts, so they are looked up by identifier instead of being stored. The address is kept in the
 * controller between visits, the password is not. Return in the e-mail field moves to the
 * password, and Return there clicks the go button, so both ways of sending pass through
 * onGoButtonClicked.
 */
#include "ui/screens/authentication/AuthLogInScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField.h"
#include "logic/Errors.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "ui/NativeText.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

namespace {
constexpr std::string_view EMAIL_ID = AuthLogInScreen::AUTH_LOGIN_EMAIL_TEXTFIELD;
constexpr std::string_view PASSWORD_ID = AuthLogInScreen::AUTH_LOGIN_PASSWORD_TEXTFIELD;
} // namespace

BRIMBLE_AUTH_SCREEN(AuthLogInScreen)

AuthLogInScreen::AuthLogInScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthLogInScreenMC");
}

std::shared_ptr<NativeText> AuthLogInScreen::emailField() const
{
    return NativeText::getById(EMAIL_ID);
}
std::shared_ptr<NativeText> AuthLogInScreen::passwordField() const
{
    return NativeText::getById(PASSWORD_ID);
}

void AuthLogInScreen::initialize()
{
    // This screen adds its clip itself, ahead of the base class's initialize(), where the
    // password-reset form sets _addsClipWhenBuilt in its constructor.
    if (_screen)
        addChild(_screen);
    setupForgotPasswordLink();
    AuthAbstractScreen::initialize();
    resetTextFields();
}

void AuthLogInScreen::setupForgotPasswordLink()
{
    auto button = requirePart(_screen, "forgotPasswordButton");
    auto label = requirePart<rt::TextField>(_screen, "forgotPasswordButton.textfield");
    if (!button || !label)
        return;
    // The format is a copy, so the underline takes effect only once it is set back on the label.
    // This part runs on every visit; only the listeners below are limited to the first.
    rt::TextFormat format = label->defaultTextFormat();
    format.underline = true;
    label->setDefaultTextFormat(format);
    // The screen is put on the stage again on every visit: the button keeps its two listeners.
    if (_linkSetUp)
        return;
    _linkSetUp = true;
    // The listeners hold the label weakly and do nothing once it is gone.
    std::weak_ptr<rt::TextField> weakLabel = label;
    button->addEventListener("BUTTON_DOWN", weakLabel, [weakLabel] {
        if (auto field = weakLabel.lock())
            field->setTextColor(LINK_PRESSED_COLOR);
    });
    button->addEventListener("BUTTON_UP", weakLabel, [weakLabel] {
        if (auto field = weakLabel.lock())
            field->setTextColor(LINK_RESTING_COLOR);
    });
}

void AuthLogInScreen::localize()
{
    AuthAbstractScreen::localize();
    setText("welcomeText.textfield", "WELCOME");
    setText("emailLabelTextfield", "EMAIL_LABEL");
    setText("passwordLabelTextfield", "PASSWORD");
    setText("goButton.textfield", "GO_BTN");
    setText("forgotPasswordButton.textfield", "FORGOT_PWD_TITLE");
}

void AuthLogInScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    std::weak_ptr<AuthLogInScreen> weak = weakSelf(this);
    tap(requirePart(_screen, "goButton"), [weak] {
        if (auto self = weak.lock())
            self->onGoButtonClicked();
    });
    // No screen pointer is captured here, since the step goes through the container alone.
    tap(requirePart(_screen, "forgotPasswordButton"), [] { container()->showForgotPasswordScreen(); });
}

void AuthLogInScreen::resetTextFields()
{
    MobileAuthController* auth = controller();
    resetInputBox("emailTextField", auth ? auth->currentEmailInput : std::string());
    // The password box starts empty on every visit, whatever was typed before.
    resetInputBox("passwordTextField", std::string());
}

void AuthLogInScreen::setupTextFields()
{
    // Both fields are made before any Return action is set, because the e-mail field's action
    // needs the password field as its target.
    auto email = replaceInputBox("emailTextField", std::string(EMAIL_ID), true, nullptr, {});
    auto password = replaceInputBox("passwordTextField", std::string(PASSWORD_ID), false, nullptr,
        rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "go"}, {"displayAsPassword", true}}));
    if (email)
        email->onChangeCallback = rememberOnChange(EMAIL_ID, &MobileAuthController::currentEmailInput);
    // Without a password field neither Return action is set, so Return never clicks a go button
    // for half a form.
    if (password) {
        // The password is never remembered.
        password->onChangeCallback = rememberOnChange(PASSWORD_ID, nullptr);
        setEnterAction("emailTextField", focusOn(password));
        setEnterAction("passwordTextField", clickGoButton());
    }
}

void AuthLogInScreen::onEnterTransitionComplete()
{
    AuthAbstractScreen::onEnterTransitionComplete();
    resetTextFields();
    setupTextFields();
    draw();
    focusOnArrival(EMAIL_ID, PASSWORD_ID, false);
}

void AuthLogInScreen::onExitTransitionStart()
{
    AuthAbstractScreen::onExitTransitionStart();
    // The typed password goes with its field, as no other member of this screen holds it.
    disposeNativeText(EMAIL_ID);
    disposeNativeText(PASSWORD_ID);
}

void AuthLogInScreen::draw()
{
    AuthAbstractScreen::draw();
    // Both fields count: a remembered address alone leaves the go button disabled until a password
    // is typed.
    updateGoButton({EMAIL_ID, PASSWORD_ID});
    localize();
}

void AuthLogInScreen::onGoButtonClicked()
{
    MobileAuthController* auth = controller();
    // A disabled go button or an absent controller ends the call before anything is sent.
    if (goButtonDisabled() || !auth)
        return;
    // Only failures are handled here; on success this screen does not navigate by itself.
    auth->loginWithEmail(nativeText(EMAIL_ID), nativeText(PASSWORD_ID))
        ->mapResult([](const Errors::Result& result) {
            if (result.isRight())
                return result;
            // The failure is rebuilt from its bare code so that groupEmailErrors can gather
            // address-related codes under INVALID_EMAIL. INVALID_PASSWORD has its own entry in the
            // handler and marks the password box.
            return Errors::groupEmailErrors(Errors::Result::Left(Failure(rt::Value(errorCode(result.left())))));
        })
        ->onError(fieldErrorHandler({{"INVALID_EMAIL", "emailTextField"}, {"INVALID_PASSWORD", "passwordTextField"}}));
}

} // namespace brimble
