/*
 * Builds a popup with two offers side by side, coins for a validated e-mail address and a playlist
 * for a Facebook sign-in. Either offer's button closes the popup and leads on to its own flow, and
 * the close button takes neither.
 */
#include "ui/popups/ShopFreeCoinsOrPlaylistPopUp.h"

#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<ShopFreeCoinsOrPlaylistPopUp> ShopFreeCoinsOrPlaylistPopUp::create()
{
    return std::shared_ptr<ShopFreeCoinsOrPlaylistPopUp>(new ShopFreeCoinsOrPlaylistPopUp());
}

const rt::ClassInfo& ShopFreeCoinsOrPlaylistPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ShopFreeCoinsOrPlaylistPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ShopFreeCoinsOrPlaylistPopUp::classInfo() const
{
    return classRecord();
}

void ShopFreeCoinsOrPlaylistPopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpFreeCoinsOrPlaylist", popUp);
    place(*animation, 10);
    // The reward line is text already composed by emailRewardText, so it goes through
    // setFormatted; the other lines are given as translation keys.
    setFormatted(requirePart<rt::TextField>(popUp, "freeCoins"), emailRewardText());
    setText(requirePart<rt::TextField>(popUp, "validateEmail"), "VALIDATE_EMAIL");
    setButtonLabel(requirePart<rt::TextField>(popUp, "validateEmailGreenButton.textfield"), "VALIDATE_EMAIL_BTN");
    setText(requirePart<rt::TextField>(popUp, "orSeparator"), "OR");
    setText(requirePart<rt::TextField>(popUp, "freePlaylist"), "GET_A_FREE_PLAYLIST");
    setText(requirePart<rt::TextField>(popUp, "signInFacebook"), "SIGN_IN_FB_FOR_FREE_PLAYLIST");
    setButtonLabel(requirePart<rt::TextField>(popUp, "signInWithFacebookButton.textfield"), "LOGIN_WITH_FB");
    // The address is validated from the popup that shows it and resends the link.
    onClick(requirePart(popUp, "validateEmailGreenButton"), [this] {
        // The next popup is opened from the follow-up handed to close, not beside it, so that the
        // two do not compete for the screen. The follow-up captures nothing and so does not depend
        // on this popup still being alive.
        close(animation, [] {
            if (auto manager = screenManager())
                manager->showValidateEmailPopUp();
        });
    });
    // Here the pairing starts first and the close follows, whether or not there is a controller.
    onClick(requirePart(popUp, "signInWithFacebookButton"), [this] {
        if (MobileAuthController* auth = MobileAuthController::instance())
            auth->pairWithFacebook("Pair Facebok Account", "Shop Free Coins Or Playlist Popup");
        close(animation);
    });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
