/*
 * Offers a guest three ways on: pairing with Facebook through the auth controller, the e-mail form
 * through the container, or the main screen. Texts are set again at each entry, when the not-now
 * control is also shown or hidden according to the user's flags. The Facebook label has its own
 * sizing function, which is free so that other screens can use it too.
 */
#include "ui/screens/authentication/AuthWelcomeTrialScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthWelcomeTrialScreen)

void setFacebookButtonLabel(const std::shared_ptr<rt::DisplayObject>& button)
{
    auto label = Screen::requirePart<rt::TextField>(button, "textfield");
    std::string text = TranslationManager::getText("SIGNIN_WITH_FB");
    // Counted in UTF-16 units, not bytes, so accented letters do not count double. A text of 24
    // units is set at 32; one of 25 keeps the size the label already has.
    if (rt::utf16Length(text) < 25) {
        rt::TextFormat format = label->defaultTextFormat();
        format.size = 32;
        label->setDefaultTextFormat(format);
    }
    // The text goes in after the format, since a default format applies to text set later.
    FontManager::setFormatedText(label, text);
    // Under 25 letters may still run past the button at that size in a longer language.
    TranslationManager::adjustLocalizedTextfield(label, false);
    // Centred last, because the fitting above can change the label's size.
    UIUtils::verticalCenterTextfieldWithSibling(label, Screen::requirePart(button, "facebookIcon"));
}

AuthWelcomeTrialScreen::AuthWelcomeTrialScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthWelcomeTrialScreenMC");
    _addsClipWhenBuilt = true;
}

void AuthWelcomeTrialScreen::localize()
{
    AuthAbstractScreen::localize();
    setText("enjoyTextfield", "ENJOY_BRIMBLE");
    setText("connectTextfield", "CONNECT_WITH_FB_AND_GET_ITEMS");
    setText("facebookAltTexfield", "POST_WITH_FB");
    setText("orTextfield", "OR");
    setText("emailButton.textfield", "CREATE_ACCOUNT_BTN");
    setText("noAccountTextfield", "POST_WITH_EMAIL");
    setText("notNow.textfield", "SIGNUP_SCREEN_TRIAL_CANCEL");
    setFacebookButtonLabel(requirePart(_screen, "facebookButton"));
}

void AuthWelcomeTrialScreen::onEnterTransitionStart()
{
    AuthAbstractScreen::onEnterTransitionStart();
    localize();
    {
        auto label = requirePart<rt::TextField>(_screen, "notNow.textfield");
        rt::TextFormat format = label->defaultTextFormat();
        format.underline = true;
        label->setDefaultTextFormat(format);
    }
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    // Not-now is hidden only for a user who carries the flag. Without a game or a user it stays
    // visible, so the player can still leave this screen.
    requirePart(_screen, "notNow")->setVisible(!(user && user->hasFlag("NewTrialAccount")));
}

void AuthWelcomeTrialScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    // The not-now handler needs the screen itself; a weak reference keeps the tap from holding the
    // screen alive through its own button.
    std::weak_ptr<AuthWelcomeTrialScreen> weak = weakSelf(this);
    tap(requirePart(_screen, "facebookButton"), [] {
        if (MobileAuthController* auth = controller())
            auth->pairTrialAccountWithFacebook();
    });
    tap(requirePart(_screen, "emailButton"), [] { container()->showSignUpWithEmailTrialScreen(); });
    tap(requirePart(_screen, "notNow"), [weak] {
        if (auto self = weak.lock())
            self->onNotNowClicked();
    });
}

void AuthWelcomeTrialScreen::onNotNowClicked()
{
    // Cleared before the main screen is asked for, so whatever reads it while that screen is being
    // built already sees false.
    GameConstants::isTrial = false;
    if (IGame* game = IGame::instance())
        game->showMainScreen();
}

} // namespace brimble
