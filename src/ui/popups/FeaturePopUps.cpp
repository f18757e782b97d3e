/*
 * Connects the feature popups to the rest of the program through shared static state. registerAll
 * gives FeaturePopUp the screen manager, gives the auth controller the class of the confirm-email
 * popup, then fills one slot of the ScreenRegistry singleton per popup class. Three of the slots
 * also receive hooks, small lambdas that take a plain rt::DisplayObject and cast it to the
 * concrete popup, so code that holds only the registry can reach members of a popup without
 * including its header.
 */
#include "ui/popups/FeaturePopUps.h"

#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/reflect/Reflection.h"

#include "core/seams/ScreenRegistry.h"
#include "ui/popups/BonusPopUp.h"
#include "ui/popups/ConfirmEmailPopUp.h"
#include "ui/popups/DeleteUserConfirmationPopup.h"
#include "ui/popups/EmailActionPopUp.h"
#include "ui/popups/FreeCoinsPopUp.h"
#include "ui/popups/InfoBannedUserPopup.h"
#include "ui/popups/InfoChatMessageEnabledInPopup.h"
#include "ui/popups/InviteFriendPopUp.h"
#include "ui/popups/NoPictureExplanationPopUp.h"
#include "ui/popups/NotSignedWithFBPopUp.h"
#include "ui/popups/NudgePopUp.h"
#include "ui/popups/PickAPlaylistPopUp.h"
#include "ui/popups/ScreenshotPublishOptionsPopUp.h"
#include "ui/popups/ShareBrimbleup.h"
#include "ui/popups/ShopDudeAllowPermissionPopUp.h"
#include "ui/popups/ShopDudeFreePlaylistPopUp.h"
#include "ui/popups/ShopFreeCoinsOrPlaylistPopUp.h"
#include "ui/popups/ShopFreePlaylistThanksPopUp.h"
#include "ui/popups/SocialFeaturePopUp.h"
#include "ui/popups/TooManyChallengesPopUp.h"
#include "ui/popups/TooManyChallengesVipPopUp.h"
#include "ui/popups/UsePowerUpConfirmationPopup.h"
#include "ui/popups/ValidateEmailPopUp.h"
#include "ui/popups/WhatsVipPopUp.h"
#include "ui/popups/YouTubePopUp.h"

namespace brimble {

void FeaturePopUps::registerAll(const std::shared_ptr<IScreenManager>& manager)
{
    FeaturePopUp::setScreenManager(manager);
    // The class is passed as a value through a static of the controller, and ConfirmEmailPopUp
    // gets no registry slot below. Its record is therefore declared by a direct classRecord() call
    // instead of by a fill.
    MobileAuthController::confirmEmailPopUpClass = ConfirmEmailPopUp::popUpClass();
    ScreenRegistry& r = ScreenRegistry::instance();
    // Each fill also makes its class known by name: the manager tells its popups by class name,
    // before any is built.
    ConfirmEmailPopUp::classRecord();
    fillScreenSlot<BonusPopUp>(r.BonusPopUp);
    fillScreenSlot<DeleteUserConfirmationPopup>(r.DeleteUserConfirmationPopup);
    fillScreenSlot<EmailActionPopUp>(r.EmailActionPopUp);
    fillScreenSlot<FreeCoinsPopUp>(r.FreeCoinsPopUp);
    fillScreenSlot<InfoBannedUserPopup>(r.InfoBannedUserPopup);
    fillScreenSlot<InfoChatMessageEnabledInPopup>(r.InfoChatMessageEnabledInPopup);
    fillScreenSlot<InviteFriendPopUp>(r.InviteFriendPopUp);
    fillScreenSlot<NoPictureExplanationPopUp>(r.NoPictureExplanationPopUp);
    fillScreenSlot<NotSignedWithFBPopUp>(r.NotSignedWithFBPopUp);
    fillScreenSlot<NudgePopUp>(r.NudgePopUp);
    fillScreenSlot<PickAPlaylistPopUp>(r.PickAPlaylistPopUp);
    fillScreenSlot<ScreenshotPublishOptionsPopUp>(r.ScreenshotPublishOptionsPopUp);
    fillScreenSlot<ShopDudeAllowPermissionPopUp>(r.ShopDudeAllowPermissionPopUp);
    fillScreenSlot<ShopDudeFreePlaylistPopUp>(r.ShopDudeFreePlaylistPopUp);
    fillScreenSlot<ShopFreeCoinsOrPlaylistPopUp>(r.ShopFreeCoinsOrPlaylistPopUp);
    fillScreenSlot<ShopFreePlaylistThanksPopUp>(r.ShopFreePlaylistThanksPopUp);
    fillScreenSlot<TooManyChallengesPopUp>(r.TooManyChallengesPopUp);
    fillScreenSlot<TooManyChallengesVipPopUp>(r.TooManyChallengesVipPopUp);
    fillScreenSlot<UsePowerUpConfirmationPopup>(r.UsePowerUpConfirmationPopup);
    fillScreenSlot<ValidateEmailPopUp>(r.ValidateEmailPopUp);
    fillScreenSlot<WhatsVipPopUp>(r.WhatsVipPopUp);
    fillScreenSlot<ShareBrimbleup>(r.ShareBrimbleup);
    // Reads the future from the popup at the time of the call. Null comes back for a popup of
    // another class as well as for one whose onComplete is unset, so a caller has to check before
    // waiting on it.
    r.ShareBrimbleup.onComplete = [](rt::DisplayObject& popup) -> IScreenManager::FuturePtr {
        auto* share = dynamic_cast<ShareSomethingPopup*>(&popup);
        return share ? share->onComplete : nullptr;
    };
    fillScreenSlot<YouTubePopUp>(r.YouTubePopUp);
    // The pointer form of dynamic_cast yields null on a mismatch, so calling this hook with some
    // other popup does nothing rather than throw. The hooks below keep the same rule.
    r.YouTubePopUp.closeVideo = [](rt::DisplayObject& popup) {
        if (auto* video = dynamic_cast<YouTubePopUp*>(&popup))
            video->closeVideo();
    };
    r.YouTubePopUp.cancelYouTubeSearch = [](rt::DisplayObject& popup) {
        if (auto* video = dynamic_cast<YouTubePopUp*>(&popup))
            video->cancelYouTubeSearch();
    };
    fillScreenSlot<SocialFeaturePopUp>(r.SocialFeaturePopUp);
    r.SocialFeaturePopUp.setData = [](rt::DisplayObject& popup, const rt::Value& data) {
        if (auto* social = dynamic_cast<SocialFeaturePopUp*>(&popup))
            social->setData(data);
    };
    // The callback arrives by value and is moved into the popup, where it replaces the one set
    // before. When the cast fails it is dropped without being called.
    r.SocialFeaturePopUp.setCloseCallback = [](rt::DisplayObject& popup, IScreenManager::Callback closeCallback) {
        if (auto* social = dynamic_cast<SocialFeaturePopUp*>(&popup))
            social->closeCallback = std::move(closeCallback);
    };
}

} // namespace brimble
