/*
 * Runs the root of the sign-in flow, whose clip can be thrown away and rebuilt while the screen
 * lives. Construction and each language update go through reset(), which swaps the clip, and the
 * texts are written again as the screen starts to enter. Taps either ask the auth controller to
 * log in or start a guest game, or ask the container for another screen.
 */
#include "ui/screens/authentication/AuthWelcomeScreen.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthWelcomeScreen)

AuthWelcomeScreen::AuthWelcomeScreen()
{
    // Removed in the destructor, so the listener never outlives the screen.
    _languageListener = brimble::Listener<std::string>::create([this] { reset(); });
    SettingsController::updatedLanguage().add(_languageListener);
}

void AuthWelcomeScreen::constructed()
{
    // Clip creation is left to reset(), so the first clip and those after a language update are
    // made the same way.
    reset();
}

AuthWelcomeScreen::~AuthWelcomeScreen()
{
    SettingsController::updatedLanguage().remove(_languageListener);
}

void AuthWelcomeScreen::reset()
{
    // Only a clip that is this screen's own child is removed; on the first call there is none.
    if (_screen && _screen->parent().get() == this)
        removeChild(_screen);
    // The new clip's label has not been centred yet, so localize() must do it again.
    _facebookTextfieldCentered = false;
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthWelcomeScreenMC");
    if (_screen)
        addChild(_screen);
}

void AuthWelcomeScreen::initialize()
{
    AuthAbstractScreen::initialize();
    auto playNow = requirePart<rt::TextField>(_screen, "playNow.textfield");
    rt::TextFormat format = playNow->defaultTextFormat();
    format.underline = true;
    playNow->setDefaultTextFormat(format);
}

void AuthWelcomeScreen::onEnterTransitionStart()
{
    AuthAbstractScreen::onEnterTransitionStart();
    localize();
}

void AuthWelcomeScreen::localize()
{
    setText("welcomeText.textfield", "WELCOME");
    setText("connectTextfield", "CONNECT_WITH_FB_AND_GET_ITEMS");
    auto facebook = requirePart<rt::TextField>(_screen, "facebookButton.textfield");
    TranslationManager::setText(facebook, "SIGNIN_WITH_FB", rt::Value::null(), false, false);
    // The line limit comes before the centring, which has to work on the text as it will finally
    // stand.
    UIUtils::limitTextFieldLineCount(facebook, 2);
    // localize() runs again on each entry, but the label is centred once per clip; the flag goes
    // back to false with the next reset().
    if (!_facebookTextfieldCentered) {
        UIUtils::verticalCenterTextfield(facebook);
        _facebookTextfieldCentered = true;
    }
    setText("emailButton.textfield", "SIGNUP_WITH_EMAIL");
    setText("haveAccountTextfield", "ALREADY_HAVE_ACCOUNT");
    setText("loginButton.textfield", "LOGIN");
    setText("playNow.textfield", "PLAY_NOW_REGISTER_AFTER", true, false);
}

void AuthWelcomeScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    tap(requirePart(_screen, "facebookButton"), [] {
        if (MobileAuthController* auth = controller())
            auth->loginWithFacebook();
    });
    tap(requirePart(_screen, "emailButton"), [] { container()->showSignUpWithEmailScreen(); });
    tap(requirePart(_screen, "loginButton"), [] { container()->showLogInScreen(); });
    tap(requirePart(_screen, "playNow"), [] {
        if (MobileAuthController* auth = controller())
            auth->tryGameAnonymously();
    });
}

} // namespace brimble
