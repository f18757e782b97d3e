/*
 * Builds on the inherited profile popup by laying an invisible tap area over its message and
 * filling in its bulleted list, and sends the player to their own profile in the messaging app.
 */
#include "ui/popups/EditProfileInNatterlyPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<EditProfileInNatterlyPopUp> EditProfileInNatterlyPopUp::create(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>&)
{
    return std::shared_ptr<EditProfileInNatterlyPopUp>(new EditProfileInNatterlyPopUp(std::move(future)));
}

const rt::ClassInfo& EditProfileInNatterlyPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::EditProfileInNatterlyPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& EditProfileInNatterlyPopUp::classInfo() const
{
    return classRecord();
}

void EditProfileInNatterlyPopUp::build()
{
    ProfileNatterlyPopUp::build();
    auto message = requirePart<rt::TextField>(_popUp, "message");
    if (message) {
        // The fill has alpha 0, so the 500 by 120 rectangle is invisible yet still gives the
        // sprite an area that takes taps, at the message's own position.
        auto hit = rt::Sprite::create();
        auto shape = rt::Shape::create();
        shape->graphics().beginFill(0x00FF00, 0);
        shape->graphics().drawRect(0, 0, 500, 120);
        shape->graphics().endFill();
        hit->addChild(shape);
        hit->setName("messageHitArea");
        hit->setX(message->x());
        hit->setY(message->y());
        _popUp->addChild(hit);
        onClick(hit, [this] { showNatterlyInterstitial(); });
    }
    std::string list = TranslationManager::getText("EDIT_PROFILE_NATTERLY_POPUP_LIST");
    // Each call replaces one occurrence, so the two identical calls serve two bullets; a third
    // {bullet} in a translation would stay in the text as it is.
    list = replaceFirst(list, "{bullet}", "\u2022");
    list = replaceFirst(list, "{bullet}", "\u2022");
    list = replaceFirst(list, "{break}", "\n");
    setFormatted(requirePart<rt::TextField>(_popUp, "list"), list);
}

bool EditProfileInNatterlyPopUp::goToNatterly()
{
    return MobileAppsUtil::launchNatterly("/profile/me");
}

} // namespace brimble
