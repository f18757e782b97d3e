#include "ui/popups/FeaturePopUps.h"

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
    // The manager tells its popups by class name: the classes are known before any is built.
    const rt::ClassInfo* classes[] = {
        &BonusPopUp::classRecord(),
        &ConfirmEmailPopUp::classRecord(),
        &DeleteUserConfirmationPopup::classRecord(),
        &InfoBannedUserPopup::classRecord(),
        &InfoChatMessageEnabledInPopup::classRecord(),
        &InviteFriendPopUp::classRecord(),
        &NoPictureExplanationPopUp::classRecord(),
        &NotSignedWithFBPopUp::classRecord(),
        &PickAPlaylistPopUp::classRecord(),
        &ScreenshotPublishOptionsPopUp::classRecord(),
        &ShareBrimbleup::classRecord(),
        &ShopFreePlaylistThanksPopUp::classRecord(),
        &SocialFeaturePopUp::classRecord(),
        &TooManyChallengesPopUp::classRecord(),
        &TooManyChallengesVipPopUp::classRecord(),
        &UsePowerUpConfirmationPopup::classRecord(),
        &ValidateEmailPopUp::classRecord(),
        &YouTubePopUp::classRecord(),
        &NudgePopUp::classRecord(),
        &WhatsVipPopUp::classRecord(),
        &FreeCoinsPopUp::classRecord(),
        &EmailActionPopUp::classRecord(),
        &ShopFreeCoinsOrPlaylistPopUp::classRecord(),
        &ShopDudeAllowPermissionPopUp::classRecord(),
        &ShopDudeFreePlaylistPopUp::classRecord(),
    };
    (void)classes;
    MobileAuthController::confirmEmailPopUpClass = ConfirmEmailPopUp::popUpClass();
    ScreenRegistry& r = ScreenRegistry::instance();
    using Callback = IScreenManager::Callback;
    r.NotSignedWithFBPopUp.factory = [](const std::string& type, Callback closeCallback) {
        return NotSignedWithFBPopUp::create(type, std::move(closeCallback));
    };
    r.InfoChatMessageEnabledInPopup.factory = [](const std::string& opponentName, int remaining, int target) {
        return InfoChatMessageEnabledInPopup::create(opponentName, remaining, target);
    };
    r.NoPictureExplanationPopUp.factory = [] { return NoPictureExplanationPopUp::create(); };
    r.InfoBannedUserPopup.factory = [] { return InfoBannedUserPopup::create(); };
    r.BonusPopUp.factory = [](const std::string& type, int amount) { return BonusPopUp::create(type, amount); };
    r.DeleteUserConfirmationPopup.factory
        = [](const std::shared_ptr<PvPStatus>& pvpStatus) { return DeleteUserConfirmationPopup::create(pvpStatus); };
    r.UsePowerUpConfirmationPopup.factory
        = [](Callback yes, Callback no) { return UsePowerUpConfirmationPopup::create(std::move(yes), std::move(no)); };
    r.TooManyChallengesPopUp.factory = [] { return TooManyChallengesPopUp::create(); };
    r.TooManyChallengesVipPopUp.factory = [] { return TooManyChallengesVipPopUp::create(); };
    r.ScreenshotPublishOptionsPopUp.factory = [](const std::shared_ptr<ScreenshotData>& screenshotData) {
        return ScreenshotPublishOptionsPopUp::create(screenshotData);
    };
    r.ShareVuriVirup.factory = [](const std::shared_ptr<Song>& song) { return ShareBrimbleup::create(song); };
    r.ShareVuriVirup.onComplete = [](rt::DisplayObject& popup) -> IScreenManager::FuturePtr {
        auto* share = dynamic_cast<ShareSomethingPopup*>(&popup);
        return share ? share->onComplete : nullptr;
    };
    r.ShopFreePlaylistThanksPopUp.factory = [] { return ShopFreePlaylistThanksPopUp::create(); };
    r.InviteFriendPopUp.factory = [] { return InviteFriendPopUp::create(); };
    r.PickAPlaylistPopUp.factory = [] { return PickAPlaylistPopUp::create(); };
    r.YouTubePopUp.factory = [](const std::string& artist, const std::string& track, Callback onClose) {
        return YouTubePopUp::create(artist, track, std::move(onClose));
    };
    r.YouTubePopUp.closeVideo = [](rt::DisplayObject& popup) {
        if (auto* video = dynamic_cast<YouTubePopUp*>(&popup))
            video->closeVideo();
    };
    r.YouTubePopUp.cancelYouTubeSearch = [](rt::DisplayObject& popup) {
        if (auto* video = dynamic_cast<YouTubePopUp*>(&popup))
            video->cancelYouTubeSearch();
    };
    r.ValidateEmailPopUp.factory = [] { return ValidateEmailPopUp::create(); };
    r.SocialFeaturePopUp.factory
        = [](const std::string& type, bool isSignedOnFB) { return SocialFeaturePopUp::create(type, isSignedOnFB); };
    r.SocialFeaturePopUp.setData = [](rt::DisplayObject& popup, const rt::Value& data) {
        if (auto* social = dynamic_cast<SocialFeaturePopUp*>(&popup))
            social->setData(data);
    };
    r.SocialFeaturePopUp.setCloseCallback = [](rt::DisplayObject& popup, Callback closeCallback) {
        if (auto* social = dynamic_cast<SocialFeaturePopUp*>(&popup))
            social->closeCallback = std::move(closeCallback);
    };
    r.NudgePopUp.factory = [](const std::string& opponentId, const rt::Value& messages) {
        return NudgePopUp::create(opponentId, messages);
    };
    r.WhatsVipPopUp.factory = [] { return WhatsVipPopUp::create(); };
    r.FreeCoinsPopUp.factory = [] { return FreeCoinsPopUp::create(); };
    r.EmailActionPopUp.factory = [] { return EmailActionPopUp::create(); };
    r.ShopFreeCoinsOrPlaylistPopUp.factory = [] { return ShopFreeCoinsOrPlaylistPopUp::create(); };
    r.ShopDudeAllowPermissionPopUp.factory = [] { return ShopDudeAllowPermissionPopUp::create(); };
    r.ShopDudeFreePlaylistPopUp.factory = [] { return ShopDudeFreePlaylistPopUp::create(); };
}

} // namespace brimble
