/*
 * Puts up a sheet made from one symbol, fills its texts and wires its two buttons. build() stores
 * the outer clip and its "content" child first, because setupContent() and the button handlers
 * look everything up through them. One button starts the closing of the outer clip, while the
 * other only passes a request to the game.
 */
#include "ui/popups/InfoBannedUserPopup.h"

#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<InfoBannedUserPopup> InfoBannedUserPopup::create()
{
    return std::shared_ptr<InfoBannedUserPopup>(new InfoBannedUserPopup());
}

const rt::ClassInfo& InfoBannedUserPopup::classRecord()
{
    // Being a function-local static, the record is declared on the first call and the same one is
    // returned from then on.
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::InfoBannedUserPopup", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& InfoBannedUserPopup::classInfo() const
{
    return classRecord();
}

void InfoBannedUserPopup::build()
{
    infoBannedUserAnimation = createSymbol("ChatMessageDisabledAnimation");
    infoBannedUser = requirePart<rt::MovieClip>(infoBannedUserAnimation, "content");
    place(*infoBannedUserAnimation);
    addChild(infoBannedUserAnimation);
    // Frames count from 1, so playback starts past the first frame.
    infoBannedUserAnimation->gotoAndPlay(2);
    onClick(requirePart(infoBannedUser, "closeButton"), [this] { close(infoBannedUserAnimation); });
    onClick(requirePart(infoBannedUser, "contactUsButton"), [this] { onContact(); });
    setupContent();
}

void InfoBannedUserPopup::setupContent()
{
    setText(requirePart<rt::TextField>(infoBannedUser, "title"), "CHAT_DISABLED_POPUP_TITLE");
    setText(requirePart<rt::TextField>(infoBannedUser, "descriptionTexfield"), "CHAT_DISABLED_POPUP_DESCRIPTION");
    setText(requirePart<rt::TextField>(infoBannedUser, "restoreTextfield"), "CHAT_DISABLED_POPUP_RESTORE");
    setText(requirePart<rt::TextField>(infoBannedUser, "contactUsButton.text"), "CHAT_DISABLED_POPUP_CONTACT");
}

// Without a game instance the click does nothing.
void InfoBannedUserPopup::onContact()
{
    // The support page opens in the browser; the popup stays.
    if (IGame* game = IGame::instance())
        game->sendUnblockRequest();
}

} // namespace brimble
