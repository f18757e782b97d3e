#include "ui/interstitials/InterstitialScreens.h"

#include "ui/interstitials/PromptInterstitials.h"
#include "ui/popups/ScreenRegistry.h"

namespace brimble {

void InterstitialScreens::registerAll(ScreenRegistry& registry)
{
    (void)registry;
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
}

} // namespace brimble
