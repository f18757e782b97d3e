/*
 * Offers up to two remembered accounts as log-in buttons. Initialization pairs the buttons with
 * the first entries of the remembered list, and each gets a name, a picture and a tap handler that
 * passes its account to the auth controller. The other way out clears the typed user name and
 * e-mail and pops the screen. The screen is disposed once it has slid out.
 */
#include "ui/screens/authentication/AuthWelcomeBackScreen.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "core/seams/IGame.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/GeneratedPicture.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthWelcomeBackScreen)

AuthWelcomeBackScreen::AuthWelcomeBackScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthWelcomeBackScreenMC");
    _addsClipWhenBuilt = true;
}

void AuthWelcomeBackScreen::initialize()
{
    AuthAbstractScreen::initialize();
    auto accounts = rememberedAccounts();
    if (accounts.empty())
        return;
    auto first = requirePart(_screen, "account1Button");
    auto second = requirePart(_screen, "account2Button");
    setupButtonWithPotentialAccount(first, accounts[0]);
    if (accounts.size() < 2) {
        // With one account the spare button is hidden and the first takes a place centred on the
        // second's y: with the second at 400 and a first button 120 high, it goes to 340.
        first->setY(second->y() - first->height() / 2);
        second->setVisible(false);
    } else {
        setupButtonWithPotentialAccount(second, accounts[1]);
    }
}

void AuthWelcomeBackScreen::setupButtonWithPotentialAccount(
    const std::shared_ptr<rt::DisplayObject>& button, const std::shared_ptr<brim::BrimPotentialAccount>& account)
{
    // A null entry leaves its button as the art has it, without a tap handler.
    if (!account)
        return;
    auto label = requirePart<rt::TextField>(button, "textfield");
    label->setText(account->displayName());
    // A guest's login is a long generated name: cut, so that it stays on the button.
    UIUtils::truncate(label);
    auto picture = requirePart(button, "picture");
    // Drawn from the account first, so that an account without a picture, or one whose picture
    // cannot be had, still shows its own; a loaded picture replaces it.
    const std::string id = account->id().empty() ? account->displayName() : account->id();
    // The id picks the generated picture, with the display name standing in when the id is empty.
    // The call goes through the same method as a loaded picture, so both end up at the same size.
    onPictureLoaded(GeneratedPicture::person(id, 70), picture);
    if (auto url = account->pictureURL())
        PictureManager::loadImage(
            *url, PictureManager::Callback(&AuthWelcomeBackScreen::onPictureLoaded), picture, false, false);
    // The handler holds the account itself, so it does not depend on the remembered list staying
    // around.
    tap(button, [account] {
        if (MobileAuthController* auth = controller())
            auth->loginWithPotentialAccount(account);
    });
}

void AuthWelcomeBackScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container)
{
    // Static and handed its container, so a picture that loads late needs no live screen. A failed
    // load, or a container that is not a clip, leaves the present picture alone.
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!bitmapData || !clip)
        return;
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", true);
    bitmap->setWidth(70);
    bitmap->setHeight(70);
    // Emptied first, so the loaded picture takes the generated one's place instead of piling up on
    // it.
    clip->removeChildren();
    clip->addChild(bitmap);
}

void AuthWelcomeBackScreen::localize()
{
    AuthAbstractScreen::localize();
    // The art's title is blank: it greets the player as the other welcome steps do.
    setText("welcomeText.textfield", "WELCOME");
    setText("notYou", "WELCOME_NOT_YOU");
    setText("tapHereButton.text", "WELCOME_TAP_HERE");
}

void AuthWelcomeBackScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    tap(requirePart(_screen, "tapHereButton"), [] {
        if (IGame* game = IGame::instance())
            game->logEvent("Welcome Back Not You", rt::Value::null());
        if (MobileAuthController* auth = controller()) {
            auth->currentUsernameInput.clear();
            auth->currentEmailInput.clear();
        }
        container()->popScreen(true);
    });
}

void AuthWelcomeBackScreen::onExitTransitionComplete()
{
    AuthAbstractScreen::onExitTransitionComplete();
    container()->disposeScreen(QUALIFIED_NAME);
}

} // namespace brimble
