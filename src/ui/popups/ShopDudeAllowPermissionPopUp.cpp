/*
 * Builds the popup that offers a free playlist in return for a Facebook permission. The allow
 * button asks for the permission through the session and then closes; the close button only
 * closes.
 */
#include "ui/popups/ShopDudeAllowPermissionPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<ShopDudeAllowPermissionPopUp> ShopDudeAllowPermissionPopUp::create()
{
    return std::shared_ptr<ShopDudeAllowPermissionPopUp>(new ShopDudeAllowPermissionPopUp());
}

const rt::ClassInfo& ShopDudeAllowPermissionPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ShopDudeAllowPermissionPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ShopDudeAllowPermissionPopUp::classInfo() const
{
    return classRecord();
}

void ShopDudeAllowPermissionPopUp::build()
{
    // The outer animation is what gets placed and closed, while popUp receives the inner panel
    // that holds the texts and buttons, so wrap must run before the lookups below.
    animation = wrap("PopUpAnimation", "PopUpShopDudeAllowPermission", popUp);
    place(*animation, 10);
    setText(requirePart<rt::TextField>(popUp, "freePlaylist"), "GET_A_FREE_PLAYLIST");
    setText(requirePart<rt::TextField>(popUp, "allowPermission"), "ALLOW_FB_PERMISSION_FOR_FREE_PLAYLIST");
    setButtonLabel(requirePart<rt::TextField>(popUp, "allowButton.textfield"), "ALLOW_BTN");
    // The popup closes without waiting for the outcome of the request, and closes just the same
    // when there is no session.
    onClick(requirePart(popUp, "allowButton"), [this] {
        if (SessionController* session = SessionController::instance())
            session->askFacebookPublishPermissionsIfNecessary("shop free playlist");
        close(animation);
    });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
