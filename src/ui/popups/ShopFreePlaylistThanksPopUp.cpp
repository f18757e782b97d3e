/*
 * Builds a thank-you popup with a title, a subtitle and a single close button; it starts no
 * further flow itself.
 */
#include "ui/popups/ShopFreePlaylistThanksPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<ShopFreePlaylistThanksPopUp> ShopFreePlaylistThanksPopUp::create()
{
    return std::shared_ptr<ShopFreePlaylistThanksPopUp>(new ShopFreePlaylistThanksPopUp());
}

const rt::ClassInfo& ShopFreePlaylistThanksPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ShopFreePlaylistThanksPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ShopFreePlaylistThanksPopUp::classInfo() const
{
    return classRecord();
}

void ShopFreePlaylistThanksPopUp::build()
{
    // popUp is filled by this call and holds the texts and the button, while the returned
    // animation is the clip that is placed here and closed by the button. The lookups below
    // therefore depend on this line coming first.
    animation = wrap("PopUpAnimation", "PopUpShopFreePlaylistThanks", popUp);
    place(*animation, 10);
    setText(requirePart<rt::TextField>(popUp, "title"), "FOUR_STAR_REWARD_ONE_TIME");
    setText(requirePart<rt::TextField>(popUp, "subtitle"), "THANKS_NOW_CHOOSE_PLAYLIST_FREE");
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
