/*
 * Confirms a Facebook sign-up using the user details the auth controller holds: the name and
 * picture are filled in as the screen starts to enter, and the go button hands over to the
 * controller.
 */
#include "ui/screens/authentication/AuthSignUpFacebookScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/TrackingController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthSignUpFacebookScreen)

AuthSignUpFacebookScreen::AuthSignUpFacebookScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthSignUpFacebookScreenMC");
    // Blank until onEnterTransitionStart writes the controller's name.
    requirePart<rt::TextField>(_screen, "profile.displayName")->setText("");
}

void AuthSignUpFacebookScreen::localize()
{
    AuthSignUpAbstractScreen::localize();
    setText("thankYouLabel", "AUTH_SIGNUP_FACEBOOK_THANK_YOU");
    setText("goButton.textfield", "AUTH_SIGNUP_FACEBOOK_PLAY_NOW");
}

void AuthSignUpFacebookScreen::onEnterTransitionStart()
{
    AuthSignUpAbstractScreen::onEnterTransitionStart();
    MobileAuthController* auth = controller();
    // Read on entry rather than in the constructor, so a later visit shows the user the controller
    // holds by then. Without a controller the name is emptied and no picture is requested.
    requirePart<rt::TextField>(_screen, "profile.displayName")
        ->setText(auth ? auth->currentFacebookName : std::string());
    if (auth)
        PictureManager::loadOtherUserPicture(
            auth->currentFacebookID, {}, UIUtils::loadPicture(75), requirePart(_screen, "profile.picture"));
    IGame* game = IGame::instance();
    if (game && game->trackingController())
        game->trackingController()->logEvent("Login Facebook Terms");
}

void AuthSignUpFacebookScreen::onGoButtonClicked()
{
    if (MobileAuthController* auth = controller())
        auth->signupWithFacebook();
}

} // namespace brimble
