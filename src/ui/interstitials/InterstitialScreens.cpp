/*
 * Connects the concrete screens to the two places the rest of the program finds them: the class
 * registry, by qualified name, and the slots of the ScreenRegistry. The class records come first,
 * then the slots are filled with functions that build a screen or forward a call to it. Callers of
 * the slots need only the general display types, since the casts to concrete screens happen here.
 */
#include "ui/interstitials/InterstitialScreens.h"

#include "core/seams/ScreenRegistry.h"
#include "ui/interstitials/BestMatchesInterstitial.h"
#include "ui/interstitials/BuyPlaylistInterstitial.h"
#include "ui/interstitials/BuyTriedPlaylistInsterstitial.h"
#include "ui/interstitials/ConversationStarterInterstitial.h"
#include "ui/interstitials/FreeCoinsFreePlaylistInterstitial.h"
#include "ui/interstitials/InviteFBFriendsForPlaylistInterstitial.h"
#include "ui/interstitials/NatterlyInterstitial1.h"
#include "ui/interstitials/NatterlyInterstitial2.h"
#include "ui/interstitials/NewReleaseInterstitial.h"
#include "ui/interstitials/PlaylistInterstitialScreen.h"
#include "ui/interstitials/PromptInterstitials.h"
#include "ui/interstitials/RateAppCustomInterstitial.h"
#include "ui/interstitials/SignUpDummyUserInterstitial.h"
#include "ui/interstitials/StarRewardInterstitials.h"
#include "ui/interstitials/ThankYou2Interstitial.h"

namespace brimble {

void InterstitialScreens::registerAll(ScreenRegistry& registry)
{
    // These calls are made for their effect, so the returned records are ignored. A screen left
    // out of this list may stay unknown by name until something else asks for its record.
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
    FourStarRewardInterstitial::classRecord();
    FiveStarRewardInterstitial::classRecord();
    NatterlyInterstitial1::classRecord();
    NatterlyInterstitial2::classRecord();
    FreeCoinsFreePlaylistInterstitial::classRecord();
    SignUpDummyUserInterstitial::classRecord();
    PlaylistInterstitialScreen::classRecord();
    BestMatchesInterstitial::classRecord();
    InviteFBFriendsForPlaylistInterstitial::classRecord();
    // The slot receives a plain display object, so the cast decides: any other screen is passed
    // over without a call.
    registry.BestMatchesInterstitial.updateBestMatchesList
        = [](rt::DisplayObject& screen, const BestMatchesInterstitial::DetailsList& available) {
              if (auto* bestMatches = dynamic_cast<BestMatchesInterstitial*>(&screen))
                  bestMatches->updateBestMatchesList(available);
          };
    // Built through make() so that the screen is attached; without that, its arrival on the stage
    // would set up nothing.
    registry.NatterlyInterstitial1.factory
        = [](const std::shared_ptr<Interstitial>& entry) -> std::shared_ptr<rt::Sprite> {
        return InterstitialScreen::make<NatterlyInterstitial1>(entry);
    };
    // This slot takes a PlaylistInterstitial record, not the table entry that the declared
    // factories look for in their argument.
    registry.PlaylistInterstitialScreen.factory
        = [](const std::shared_ptr<PlaylistInterstitial>& record) -> std::shared_ptr<rt::Sprite> {
        return PlaylistInterstitialScreen::create(record);
    };
    // Both message slots act only when the screen passed in is the thank-you screen; if the player
    // has moved on to another one, the outcome is dropped.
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
