/*
 * Builds the popup that offers a free playlist for signing in with Facebook. Its sign-in button
 * starts the pairing and closes the popup; the close button leaves without pairing.
 */
#include "ui/popups/ShopDudeFreePlaylistPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<ShopDudeFreePlaylistPopUp> ShopDudeFreePlaylistPopUp::create()
{
    return std::shared_ptr<ShopDudeFreePlaylistPopUp>(new ShopDudeFreePlaylistPopUp());
}

const rt::ClassInfo& ShopDudeFreePlaylistPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ShopDudeFreePlaylistPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ShopDudeFreePlaylistPopUp::classInfo() const
{
    return classRecord();
}

void ShopDudeFreePlaylistPopUp::build()
{
    // wrap fills popUp, which the lookups below search, and returns the outer clip. Both buttons
    // close that outer clip, not the inner panel.
    animation = wrap("PopUpAnimation", "PopUpShopDudeFreePlaylist", popUp);
    place(*animation, 10);
    setText(requirePart<rt::TextField>(popUp, "freePlaylist"), "GET_A_FREE_PLAYLIST");
    setText(requirePart<rt::TextField>(popUp, "signInFacebook"), "SIGN_IN_FB_FOR_FREE_PLAYLIST");
    setButtonLabel(requirePart<rt::TextField>(popUp, "signInFacebookButton.textfield"), "LOGIN_WITH_FB");
    // Pairing is started before the close, and the popup does not wait for its result. Without an
    // auth controller the click still closes the popup, so the player is never stuck on it.
    onClick(requirePart(popUp, "signInFacebookButton"), [this] {
        if (MobileAuthController* auth = MobileAuthController::instance())
            auth->pairWithFacebook("Pair Facebok Account", "Shop Dude Free Playlist Popup");
        close(animation);
    });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
