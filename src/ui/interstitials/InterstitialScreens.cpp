#include "ui/interstitials/InterstitialScreens.h"

#include "ui/interstitials/BuyPlaylistInterstitial.h"
#include "ui/interstitials/BuyTriedPlaylistInsterstitial.h"
#include "ui/interstitials/ConversationStarterInterstitial.h"
#include "ui/interstitials/NewReleaseInterstitial.h"
#include "ui/interstitials/PromptInterstitials.h"
#include "ui/interstitials/RateAppCustomInterstitial.h"
#include "ui/interstitials/ThankYou2Interstitial.h"
#include "ui/popups/ScreenRegistry.h"

namespace brimble {

void InterstitialScreens::registerAll(ScreenRegistry& registry)
{
    FollowUsInterstitial::classRecord();
    RateAppInterstitial::classRecord();
    BuyPowerUpInterstitial::classRecord();
    TipRemoveTwoInterstitial::classRecord();
    LikeUsInterstitial::classRecord();
    TipShuffleInterstitial::classRecord();
    ConnectFacebookInterstitial::classRecord();
    TwitterInterstitial::classRecord();
    InviteFriendInterstitial::classRecord();
    AdInterstitial::classRecord();
    RateAppCustomInterstitial::classRecord();
    ThankYou2Interstitial::classRecord();
    ConversationStarterInterstitial::classRecord();
    ThankYouInterstitialScreen::classRecord();
    BuyPlaylistInterstitial::classRecord();
    BuyTriedPlaylistInsterstitial::classRecord();
    NewReleaseInterstitial::classRecord();
    registry.ThankYouInterstitialScreen.showSendMessageSuccess = [](rt::DisplayObject& screen) {
        if (auto* thankYou = dynamic_cast<ThankYouInterstitialScreen*>(&screen))
            thankYou->showSendMessageSuccess();
    };
    registry.ThankYouInterstitialScreen.showSendMessageError = [](rt::DisplayObject& screen) {
        if (auto* thankYou = dynamic_cast<ThankYouInterstitialScreen*>(&screen))
            thankYou->showSendMessageError();
    };
}

} // namespace brimble
