#include "ui/popups/FeaturePopUps.h"

#include "ui/popups/BonusPopUp.h"
#include "ui/popups/DeleteUserConfirmationPopup.h"
#include "ui/popups/InfoBannedUserPopup.h"
#include "ui/popups/InfoChatMessageEnabledInPopup.h"
#include "ui/popups/NoPictureExplanationPopUp.h"
#include "ui/popups/NotSignedWithFBPopUp.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/ShopFreePlaylistThanksPopUp.h"
#include "ui/popups/TooManyChallengesPopUp.h"
#include "ui/popups/TooManyChallengesVipPopUp.h"
#include "ui/popups/UsePowerUpConfirmationPopup.h"
#include "ui/popups/ValidateEmailPopUp.h"

namespace brimble {

void FeaturePopUps::registerAll(const std::shared_ptr<IScreenManager>& manager)
{
    FeaturePopUp::setScreenManager(manager);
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
    r.UsePowerUpConfirmationPopup.factory = [](Callback yes, Callback no) {
        return UsePowerUpConfirmationPopup::create(std::move(yes), std::move(no));
    };
    r.TooManyChallengesPopUp.factory = [] { return TooManyChallengesPopUp::create(); };
    r.TooManyChallengesVipPopUp.factory = [] { return TooManyChallengesVipPopUp::create(); };
    r.ShopFreePlaylistThanksPopUp.factory = [] { return ShopFreePlaylistThanksPopUp::create(); };
    r.ValidateEmailPopUp.factory = [] { return ValidateEmailPopUp::create(); };
}

} // namespace brimble
