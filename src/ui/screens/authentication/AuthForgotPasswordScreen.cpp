/*
 * Runs the form that asks for an address and requests a password reset for it. The address is
 * typed into a native text field found by EMAIL_ID; the field is set up when the enter transition
 * completes and disposed when the exit transition starts, while the text itself is kept in the
 * controller's currentEmailInput. Tapping the go button and pressing Return both end in
 * onGoButtonClicked. Its result either pops this screen off the container or goes to the error
 * handler that marks the e-mail box.
 */
#include "ui/screens/authentication/AuthForgotPasswordScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "logic/Errors.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

namespace {
constexpr std::string_view EMAIL_ID = AuthForgotPasswordScreen::AUTH_FORGOT_PASSWORD_EMAIL_TEXTFIELD;
} // namespace

BRIMBLE_AUTH_SCREEN(AuthForgotPasswordScreen)

AuthForgotPasswordScreen::AuthForgotPasswordScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthForgotPasswordScreenMC");
    _addsClipWhenBuilt = true;
}

std::shared_ptr<NativeText> AuthForgotPasswordScreen::emailField() const
{
    return NativeText::getById(EMAIL_ID);
}

void AuthForgotPasswordScreen::initialize()
{
    AuthAbstractScreen::initialize();
    resetTextFields();
}

void AuthForgotPasswordScreen::localize()
{
    AuthAbstractScreen::localize();
    setText("forgotTextfield", "FORGOT_PWD_TITLE");
    setText("explanationTextfield", "FORGOT_PWD_EXPLANATION");
    setText("goButton.textfield", "GO_BTN");
}

void AuthForgotPasswordScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    // The handler holds the screen weakly, so it does not keep the screen alive, and a tap that
    // comes after the screen is gone does nothing.
    std::weak_ptr<AuthForgotPasswordScreen> weak = weakSelf(this);
    tap(requirePart(_screen, "goButton"), [weak] {
        if (auto self = weak.lock())
            self->onGoButtonClicked();
    });
}

void AuthForgotPasswordScreen::resetTextFields()
{
    MobileAuthController* auth = controller();
    resetInputBox("emailTextField", auth ? auth->currentEmailInput : std::string());
}

void AuthForgotPasswordScreen::setupTextFields()
{
    std::weak_ptr<AuthForgotPasswordScreen> weak = weakSelf(this);
    rt::Value properties = rt::Value::object({{"softKeyboardType", "email"}, {"returnKeyLabel", "go"}});
    // The restrict property is added only when isBuggy() is false; the keyboard type and return
    // label go in either way.
    if (!NativeText::isBuggy())
        properties.set("restrict", rt::Value("^ \r\n,"));
    auto email = replaceInputBox("emailTextField", std::string(EMAIL_ID), false, nullptr, properties);
    if (!email)
        return;
    // The log-in screen binds its e-mail field to the same controller member, so an address typed
    // there is already filled in here, and the other way round.
    email->onChangeCallback = rememberOnChange(EMAIL_ID, &MobileAuthController::currentEmailInput);
    // Return sends only when the field holds text, as the disabled go button refuses a tap.
    setEnterAction("emailTextField", [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto go = self->goButton())
            UIUtils::triggerClick(go)();
    });
}

void AuthForgotPasswordScreen::onEnterTransitionComplete()
{
    AuthAbstractScreen::onEnterTransitionComplete();
    // The box is refilled on each arrival because currentEmailInput may have changed since
    // initialize(). draw() must follow setupTextFields(), as the go button's state is worked out
    // from the field registered under EMAIL_ID.
    resetTextFields();
    setupTextFields();
    draw();
    focusOnArrival(EMAIL_ID, {}, true);
}

void AuthForgotPasswordScreen::onExitTransitionStart()
{
    AuthAbstractScreen::onExitTransitionStart();
    disposeNativeText(EMAIL_ID);
}

void AuthForgotPasswordScreen::draw()
{
    AuthAbstractScreen::draw();
    updateGoButton({EMAIL_ID});
    localize();
}

void AuthForgotPasswordScreen::onGoButtonClicked()
{
    MobileAuthController* auth = controller();
    if (goButtonDisabled() || !auth)
        return;
    // A success passes through untouched. A failure is cut down to its error code, wrapped again
    // and handed to groupEmailErrors, so that several codes can reach the single INVALID_EMAIL
    // entry below: USER_NOT_FOUND, for one, ends up marking emailTextField.
    auto reset = auth->forgotPassword(nativeText(EMAIL_ID))->mapResult([](const Errors::Result& result) {
        if (result.isRight())
            return result;
        return Errors::groupEmailErrors(Errors::Result::Left(Failure(rt::Value(errorCode(result.left())))));
    });
    // The value of a successful reset is the animation flag: false pops the screen at once, true
    // slides it out.
    reset->onSuccess([](const rt::Value& animated) { container()->popScreen(animated.toBoolean()); });
    reset->onError(fieldErrorHandler({{"INVALID_EMAIL", "emailTextField"}}));
}

} // namespace brimble
