#include "ui/popups/ShopFreeCoinsOrPlaylistPopUp.h"

#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/reflect/Reflection.h"
#include "core/seams/IScreenManager.h"

namespace brimble {

std::shared_ptr<ShopFreeCoinsOrPlaylistPopUp> ShopFreeCoinsOrPlaylistPopUp::create()
{
    return std::shared_ptr<ShopFreeCoinsOrPlaylistPopUp>(new ShopFreeCoinsOrPlaylistPopUp());
}

const rt::ClassInfo& ShopFreeCoinsOrPlaylistPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = rt::ClassInfo::declare("ui.popups::ShopFreeCoinsOrPlaylistPopUp", false, &FeaturePopUp::classRecord());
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
    setFormatted(field(popUp, "freeCoins"), emailRewardText());
    setText(field(popUp, "validateEmail"), "VALIDATE_EMAIL");
    setButtonLabel(field(popUp, "validateEmailGreenButton.textfield"), "VALIDATE_EMAIL_BTN");
    setText(field(popUp, "orSeparator"), "OR");
    setText(field(popUp, "freePlaylist"), "GET_A_FREE_PLAYLIST");
    setText(field(popUp, "signInFacebook"), "SIGN_IN_FB_FOR_FREE_PLAYLIST");
    setButtonLabel(field(popUp, "signInWithFacebookButton.textfield"), "LOGIN_WITH_FB");
    // The address is validated from the popup that shows it and resends the link.
    onClick(find(popUp, "validateEmailGreenButton"), [this] {
        close(animation, [] {
            if (auto manager = screenManager())
                manager->showValidateEmailPopUp();
        });
    });
    onClick(find(popUp, "signInWithFacebookButton"), [this] {
        if (MobileAuthController* auth = MobileAuthController::instance())
            auth->pairWithFacebook("Pair Facebok Account", "Shop Free Coins Or Playlist Popup");
        close(animation);
    });
    onClick(find(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
