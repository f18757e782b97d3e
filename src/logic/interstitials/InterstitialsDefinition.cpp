/*
 * Builds the table that ties an interstitial's id to its screen class and to a condition, and
 * implements those conditions. A condition gets the local history and the server's parameters and
 * answers whether the entry makes sense right now, reading live state from the user, the game and
 * the controllers. The conditions change nothing themselves; the history flags they test are
 * written by the manager under the same key names. Being true does not mean being shown, since
 * period and priority are settled elsewhere. Services may be absent, so they are looked up on each
 * call and checked for null before use.
 */
#include "logic/interstitials/InterstitialsDefinition.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShopController.h"
#include "logic/interstitials/AdManager.h"
#include "runtime/loop/Loop.h"

#include <cmath>

namespace brimble {

namespace {

// Null without a game or without a user, and callers check for it before reading the player's
// state.
std::shared_ptr<User> user()
{
    IGame* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

// Every condition runs after the game has built its controller; without one none holds.
InterstitialController* controller()
{
    return InterstitialController::instance();
}

// Strict comparison: a missing key, or a value of another kind such as 1, counts as not done.
bool isTrue(const rt::Value& history, const char* key)
{
    return history.get(key).strictEquals(rt::Value(true));
}

// A tip is for a player who owns power-ups, has not yet used this one and is still early in the
// game: 39 challenges qualify, 40 do not.
bool tipCondition(const rt::Value& history, const char* key)
{
    auto u = user();
    return u && controller() && u->powerups() > 0 && !isTrue(history, key) && controller()->challengesCount() < 40;
}

// Shared by the two star rewards. The playlist must carry exactly this number of stars, so a
// five-star result does not also earn the four-star screen. A seen flag on the user then keeps the
// same reward from returning; 4 has its own flag and the other value passed, 5, uses the second.
bool starCondition(int stars)
{
    if (!controller())
        return false;
    rt::Value info = controller()->getPlaylistInfo();
    auto u = user();
    if (info.isNullish() || !info.get("numberOfStars").looseEquals(rt::Value(stars)) || !u)
        return false;
    return stars == 4 ? !u->getHasSeenFourStarInterstitial() : !u->getHasSeenFiveStarInterstitial();
}

// Without a game the player counts as not logged in.
bool facebookLoggedIn()
{
    IGame* game = IGame::instance();
    return game && game->isFacebookLoggedIn();
}

} // namespace

// A null or missing flag is the normal case of nobody invited and gives an empty list silently,
// while another kind of value is logged first. Ids are turned into text, so numeric ones are
// accepted as well.
std::vector<std::string> InterstitialsDefinition::invitedFriendIds(const rt::Value& list)
{
    std::vector<std::string> ids;
    if (!list.isArray()) {
        if (!list.isNullish())
            Logger::warn("InviteFBFriendsForPlaylistInterstitial", "the invited friends flag is not a list");
        return ids;
    }
    for (const rt::Value& id : list.asArray()->items)
        ids.push_back(id.toString());
    return ids;
}

std::vector<std::shared_ptr<Interstitial>> InterstitialsDefinition::getInterstitials()
{
    using D = InterstitialsDefinition;
    // Holds plain pointers to literals, since the rows live just long enough to be turned into
    // records.
    struct Row {
        const char* id;
        const char* screen;
        Interstitial::Condition condition;
    };
    // The ids are keys shared with the server's settings and the saved history, so renaming one
    // cuts the entry off from both. Two pairs share a condition, rateAppNormal with rateAppCustom
    // and getNatterly with getNatterly2, so the server's settings decide which of the two screens
    // is used.
    const Row rows[] = {
        {"buyPowerUp", "BuyPowerUpInterstitial", &D::buyPowerUpCondition},
        {"buyPlaylist", "BuyPlaylistInterstitial", &D::buyPlaylistCondition},
        {"buyNewPlaylist", "NewReleaseInterstitial", &D::buyNewPlaylistCondition},
        {"buyTriedNewPlaylist", "BuyTriedPlaylistInsterstitial", &D::buyTriedNewPlaylistCondition},
        {"twitter", "TwitterInterstitial", &D::twitterCondition},
        {"connectFacebook", "ConnectFacebookInterstitial", &D::connectFacebookCondition},
        {"tipRemoveTwo", "TipRemoveTwoInterstitial", &D::tipRemoveTwoCondition},
        {"tipShuffle", "TipShuffleInterstitial", &D::tipShuffleCondition},
        {"inviteFriends", "InviteFriendInterstitial", &D::inviteFriendCondition},
        {"rateAppNormal", "RateAppInterstitial", &D::rateAppCondition},
        {"rateAppCustom", "RateAppCustomInterstitial", &D::rateAppCondition},
        {"ad", "AdInterstitial", &D::adCondition},
        {"thankyou2", "ThankYou2Interstitial", &D::thankyouCondition},
        {"followus", "FollowUsInterstitial", &D::followUsCondition},
        {"likeus", "LikeUsInterstitial", &D::likeUsCondition},
        {"bestmatches", "BestMatchesInterstitial", &D::bestmatchesCondition},
        {"conversationStarter", "ConversationStarterInterstitial", &D::conversationStarterCondition},
        {"fourStarReward", "FourStarRewardInterstitial", &D::fourStarRewardCondition},
        {"fiveStarReward", "FiveStarRewardInterstitial", &D::fiveStarRewardCondition},
        {"getNatterly", "NatterlyInterstitial1", &D::getNatterlyCondition},
        {"getNatterly2", "NatterlyInterstitial2", &D::getNatterlyCondition},
        {"freeCoinsFreePlaylist", "FreeCoinsFreePlaylistInterstitial", &D::freeCoinsFreePlaylistCondition},
        {"signUpDummyUser", "SignUpDummyUserInterstitial", &D::signUpDummyUserCondition},
        {"inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial",
            &D::inviteFBFriendsForPlaylistCondition},
    };
    std::vector<std::shared_ptr<Interstitial>> table;
    // The class name is completed here: TipShuffleInterstitial becomes
    // ui.interstitials::TipShuffleInterstitial.
    for (const Row& row : rows)
        table.push_back(
            std::make_shared<Interstitial>(row.id, row.condition, std::string("ui.interstitials::") + row.screen));
    return table;
}

// The id passed in must equal the entry's id in the table. With another spelling no record would
// be found and the cap would not hold.
bool InterstitialsDefinition::canShowCappedInterstitial(const rt::Value& history, const std::string& interstitialId)
{
    rt::Value record = history.hasOwn(interstitialId) ? history.get(interstitialId) : rt::Value::newObject();
    const double last = record.hasOwn("lastTimestamp") ? record.get("lastTimestamp").toNumber() : 0;
    // Written as a negation so that a stamp that is not a number also counts as no display; `last
    // <= 0` would be false for NaN and the comparison below would then block the entry for good.
    if (!(last > 0))
        return true;
    // The clock is in milliseconds and the stamp in seconds. With a cap of 100 and a stamp of
    // 1000, a clock at 1100000 gives a gap of 100 and is still held back, while 1101000 gives 101
    // and passes.
    return rt::now() / 1000 - last > GameConstants::capForSameInterstitialTimeFrame;
}

// An unknown user is not taken for one with no power-ups left.
bool InterstitialsDefinition::buyPowerUpCondition(const rt::Value&, const rt::Value&)
{
    auto u = user();
    return u && u->powerups() == 0;
}

bool InterstitialsDefinition::buyPlaylistCondition(const rt::Value&, const rt::Value&)
{
    return controller() && controller()->userCanAffordAPlaylist();
}

// Narrower than buyPlaylistCondition: when this holds, that one does too, and priority has to
// choose between them.
bool InterstitialsDefinition::buyNewPlaylistCondition(const rt::Value&, const rt::Value&)
{
    return controller() && controller()->userCanAffordAPlaylist() && controller()->userCanSeeNewPlaylists();
}

bool InterstitialsDefinition::buyTriedNewPlaylistCondition(const rt::Value&, const rt::Value&)
{
    return ShopController::getPlaylistToTry() != nullptr;
}

bool InterstitialsDefinition::twitterCondition(const rt::Value& history, const rt::Value&)
{
    bool enabled = false;
    // Reaching the device services can throw when they are not configured. The error must stay
    // here, as it would otherwise break off the choice among the remaining entries.
    try {
        if (const auto& capabilities = brim::Brim::anes().airCapabilities())
            enabled = capabilities->hasTwitterEnabled();
    } catch (const rt::Error&) {
        // No device services configured: no Twitter either.
    }
    return enabled && canShowCappedInterstitial(history, "twitter");
}

bool InterstitialsDefinition::connectFacebookCondition(const rt::Value&, const rt::Value&)
{
    IGame* game = IGame::instance();
    if (!game)
        return false;
    auto facebookId = game->getUserFacebookId();
    // A null id and an empty one both mean that no Facebook account is linked.
    return (!facebookId || facebookId->empty()) && game->isNewPlayer();
}

// The key is the one the manager's onRemoveTwo sets, so the tip ends once the player has used the
// power-up.
bool InterstitialsDefinition::tipRemoveTwoCondition(const rt::Value& history, const rt::Value&)
{
    return tipCondition(history, "didRemoveTwo");
}

bool InterstitialsDefinition::tipShuffleCondition(const rt::Value& history, const rt::Value&)
{
    return tipCondition(history, "didShuffle");
}

// Offered right after a perfect result to players with at most 9 non-random matches; the tenth
// ends it.
bool InterstitialsDefinition::inviteFriendCondition(const rt::Value& history, const rt::Value&)
{
    if (!controller() || !controller()->userJustDidAPerfect() || controller()->nonRandomPvpCount() > 9)
        return false;
    PvPController* pvp = PvPController::instance();
    // A missing PvP controller does not block the invitation, only a reported maximum does.
    if (pvp && pvp->hasMaximumPvp())
        return false;
    return canShowCappedInterstitial(history, "inviteFriends");
}

// Needs a perfect result just now, at least 31 challenges and no rating so far.
bool InterstitialsDefinition::rateAppCondition(const rt::Value& history, const rt::Value&)
{
    if (!controller() || !controller()->userJustDidAPerfect() || isTrue(history, "didRateApp")
        || controller()->challengesCount() < 31)
        return false;
    // Five earlier requests still allow another, the sixth is the last. A history without the
    // counter means the player was not asked yet.
    if (history.hasOwn("askedRateAppCount") && history.get("askedRateAppCount").toNumber() > 5)
        return false;
    IGame* game = IGame::instance();
    return game && game->isNewPlayer();
}

// True when an ad is already loaded, so that the screen does not open on nothing. The manager's
// forced ad does not depend on this answer.
bool InterstitialsDefinition::adCondition(const rt::Value&, const rt::Value&)
{
    IGame* game = IGame::instance();
    AdManager* ads = game ? game->adService() : nullptr;
    return ads && ads->isInterstitialPreCached();
}

bool InterstitialsDefinition::thankyouCondition(const rt::Value&, const rt::Value&)
{
    return controller() && controller()->shouldSayThankYou();
}

// The flag ends the entry for good once the manager has recorded a follow of the game's own
// account; until then just the time cap spaces it.
bool InterstitialsDefinition::followUsCondition(const rt::Value& history, const rt::Value&)
{
    return !isTrue(history, "didFollowUs") && canShowCappedInterstitial(history, "followus");
}

// Without a game the like cannot be looked up, and the entry is then left to the time cap alone.
bool InterstitialsDefinition::likeUsCondition(const rt::Value& history, const rt::Value&)
{
    IGame* game = IGame::instance();
    if (game && game->userLikePage(GameConstants::FB_PAGE_ID))
        return false;
    return canShowCappedInterstitial(history, "likeus");
}

bool InterstitialsDefinition::bestmatchesCondition(const rt::Value&, const rt::Value&)
{
    PvPController* pvp = PvPController::instance();
    return GameConstants::randomVersion == 1 && pvp && !pvp->getAvailableBestMatches().empty();
}

// Adds to the thank-you condition that messages are ready, so both entries can be eligible at the
// same time.
bool InterstitialsDefinition::conversationStarterCondition(const rt::Value&, const rt::Value&)
{
    ChatController* chat = ChatController::instance();
    return chat && chat->hasConversationStarterMessagesReady() && controller() && controller()->shouldSayThankYou();
}

bool InterstitialsDefinition::fourStarRewardCondition(const rt::Value&, const rt::Value&)
{
    return starCondition(4);
}

bool InterstitialsDefinition::fiveStarRewardCondition(const rt::Value&, const rt::Value&)
{
    return starCondition(5);
}

bool InterstitialsDefinition::getNatterlyCondition(const rt::Value&, const rt::Value&)
{
    if (!GameConstants::isNatterlyOut)
        return false;
    IGame* game = IGame::instance();
    // Without a game the installation is unknown and does not rule the entry out.
    if (game && game->hasInstalledNatterly())
        return false;
    // Looks for the app among the player's platform apps as a second sign that it is already in
    // use. A missing player, profile or list element is passed over.
    try {
        auto me = brim::Brim::me();
        if (me && me->profile()) {
            for (const auto& app : me->profile()->apps())
                if (app && app->id() == "Grandwell")
                    return false;
        }
    } catch (const rt::Error&) {
        // The platform library is not configured: the player has no platform apps.
    }
    return true;
}

// A missing user gives false, so the offer is made just to a known player who has neither Facebook
// nor a validated email.
bool InterstitialsDefinition::freeCoinsFreePlaylistCondition(const rt::Value&, const rt::Value&)
{
    auto u = user();
    return !facebookLoggedIn() && u && !u->hasValidatedEmail();
}

bool InterstitialsDefinition::signUpDummyUserCondition(const rt::Value&, const rt::Value&)
{
    SessionController* session = SessionController::instance();
    return session && session->isCurrentUserDummy();
}

// Two flags decide, in a fixed order: the list of invited friends when it exists, and otherwise
// the offer counter. Once the list exists, the counter is not looked at.
bool InterstitialsDefinition::inviteFBFriendsForPlaylistCondition(const rt::Value&, const rt::Value&)
{
    if (!facebookLoggedIn())
        return false;
    auto u = user();
    if (!u)
        return false;
    rt::Value flags = u->getFlags();
    // Read as the invite screen reads it: a flag that is not a list counts as no friend invited.
    if (u->hasFlag("InvitedFacebookFriendsForPlaylist"))
        return invitedFriendIds(flags.get("InvitedFacebookFriendsForPlaylist")).size() < 30;
    // Neither flag is set, so the player has not met the offer yet.
    if (!u->hasFlag("inviteFriendsOffer"))
        return true;
    rt::Value offer = flags.get("inviteFriendsOffer");
    // Values below 3 pass. A counter that is not a number ends the offer, unlike an unreadable
    // friends list, which lets it go on.
    return offer.isNumber() && offer.toNumber() < 3;
}

} // namespace brimble
