#include "ui/popups/InfoBannedUserPopup.h"

#include "core/seams/IGame.h"
#include "runtime/display/MovieClip.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<InfoBannedUserPopup> InfoBannedUserPopup::create()
{
    return std::shared_ptr<InfoBannedUserPopup>(new InfoBannedUserPopup());
}

const rt::ClassInfo& InfoBannedUserPopup::classRecord()
{
    static const rt::ClassInfo& info
        = rt::ClassInfo::declare("ui.popups::InfoBannedUserPopup", false, &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& InfoBannedUserPopup::classInfo() const { return classRecord(); }

void InfoBannedUserPopup::build()
{
    infoBannedUserAnimation = createSymbol("ChatMessageDisabledAnimation");
    infoBannedUser = clip(infoBannedUserAnimation, "content");
    place(*infoBannedUserAnimation);
    addChild(infoBannedUserAnimation);
    infoBannedUserAnimation->gotoAndPlay(2);
    onClick(find(infoBannedUser, "closeButton"), [this] { close(infoBannedUserAnimation); });
    onClick(find(infoBannedUser, "contactUsButton"), [this] { onContact(); });
    setupContent();
}

void InfoBannedUserPopup::setupContent()
{
    setText(field(infoBannedUser, "title"), "CHAT_DISABLED_POPUP_TITLE");
    setText(field(infoBannedUser, "descriptionTexfield"), "CHAT_DISABLED_POPUP_DESCRIPTION");
    setText(field(infoBannedUser, "restoreTextfield"), "CHAT_DISABLED_POPUP_RESTORE");
    setText(field(infoBannedUser, "contactUsButton.text"), "CHAT_DISABLED_POPUP_CONTACT");
}

void InfoBannedUserPopup::onContact()
{
    // The support page opens in the browser; the popup stays.
    if (IGame* game = IGame::instance())
        game->sendUnblockRequest();
}

} // namespace brimble
