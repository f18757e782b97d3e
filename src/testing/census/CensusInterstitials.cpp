// The census of the screens between games: each built from the game's own record of it, with the
// period, priority and parameters the game server sent at start, as the challenge flow shows it.
#include "app/game/Game.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/ShopController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "runtime/json/JSON.h"
#include "testing/DevServer.h"
#include "testing/census/Census.h"
#include "testing/census/CensusFacebook.h"
#include "ui/popups/ScreenManager.h"

#include <stdexcept>
#include <string_view>

namespace brimble::testing {
namespace {

// Every entry of the game's table, switched on by the server with a period no round of the census
// reaches, so that each record carries the server's settings and none comes up on its own.
nlohmann::json everyInterstitialOn()
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : InterstitialsDefinition::getInterstitials())
        list.push_back({{"id", entry->id()}, {"period", 500}, {"periodVip", 500}, {"priority", 1}, {"offset", 400},
            {"params", nlohmann::json::object()}});
    return list;
}

// The game's record of an interstitial, as the manager holds it with the server's settings merged.
std::shared_ptr<Interstitial> recordOf(const std::string& id)
{
    auto* manager = InterstitialManager::instance();
    if (!manager)
        throw std::runtime_error("the game has no interstitial manager");
    for (const auto& entry : manager->frontendInterstitials()) {
        if (entry && entry->id() == id)
            return entry;
    }
    throw std::runtime_error("the game knows no interstitial " + id);
}

// Shown as the challenge flow shows it; a screen that asks the servers first stands once `ready`
// shows, with the pictures its answer names loaded.
void showRecord(Census& c, const std::string& id, const std::string& ready = {})
{
    if (!c.screens().showInterstitial(recordOf(id)))
        throw std::runtime_error("the interstitial " + id + " was not shown");
    if (ready.empty())
        return;
    c.player().waitForText(ready, 30000);
    c.player().waitForPictures();
}

// A playlist offer shows its close button a few seconds after the offer itself: every showing of it,
// the one whose tappables are listed and each one a tap is made from, waits for it alike.
void showOffer(Census& c, const std::string& id, const std::string& ready)
{
    showRecord(c, id, ready);
    c.player().waitUntil(
        "the offer's close button", [&] { return c.player().tappable("CloseButtonInterstitial"); }, 30000);
}

// The challenge the player has just played, as the challenge flow leaves it before its interstitial:
// with the returning player's opponent Theo Brandt, whose turn it was.
void justPlayedWithTheo(Census& c)
{
    const std::string theo = c.seeded()["opponents"][1]["gameId"].get<std::string>();
    auto* pvp = c.game().pvpController().get();
    auto status = pvp ? pvp->getPvpStatus(theo) : nullptr;
    if (!status)
        throw std::runtime_error("the returning player has no challenge with Theo Brandt");
    pvp->setActivePvpStatus(status);
}

// The playlist a player has just played and levelled up in, as the quiz's end registers it.
void playedPlaylist(Census& c, int stars)
{
    c.game().interstitialController()->registerPlaylist(
        "Blue Lounge", c.server().url("storage") + "/images/facebook/cover8.png", stars);
}

// The returning player and their opponents have no social-network account, so no photo is asked for.
constexpr const char* NO_PHOTO_PLAYER
    = "the player has no social-network photo: \"If the player has a social-network id "
      "(...) load the player's photo\"";
constexpr const char* NO_PHOTO_OPPONENT = "the opponent has no social-network photo: the opponent's photo loads only "
                                          "\"if ... its getOpponentFacebookId() is not empty\"";

} // namespace

CENSUS_AREA(interstitials)
{
    area.seed = [](DevServer& server, const nlohmann::json&) {
        server.control("POST", "/game/settings",
            nlohmann::json {{"interstitials", everyInterstitialOn()}, {"advertisedPlaylists", {"3", "1", "2"}},
                {"newPlaylists", {"2"}}}
                .dump());
    };

    area.show("AdInterstitial", "the ad over it", [](Census& c) {
        // The placeholder stands under a full-screen ad the ad network has loaded; without one it
        // hands back at once.
        auto* ads = c.game().adService();
        if (!ads)
            throw std::runtime_error("the game has no ad service");
        ads->cacheInterstitialIfNecessary();
        c.player().waitUntil(
            "a full-screen ad loaded", [ads] { return ads->isInterstitialPreCached(); }, 30000);
        showRecord(c, "ad");
    });
    area.show("BestMatchesInterstitial", "best matches", [](Census& c) { showRecord(c, "bestmatches"); })
        .declare("oppPic", "placeholder-picture",
            "a best match's picture is the VIP's: \"Picture, only when the player is VIP\"");
    area.show("BuyPlaylistInterstitial", "advertised playlist",
        [](Census& c) { showOffer(c, "buyPlaylist", "Check it out"); });
    area.show(
        "NewReleaseInterstitial", "new playlist", [](Census& c) { showOffer(c, "buyNewPlaylist", "Check it out"); });
    area.show("BuyTriedPlaylistInsterstitial", "tried playlist", [](Census& c) {
        ShopController::setPlaylistToTry(std::make_shared<FeaturedPlaylist>(
            rt::JSON::parse(R"({"type":"free","id":"3","name":"Indie Gold","ref":"featured-3"})")));
        showOffer(c, "buyTriedNewPlaylist", "Keep it for");
    });
    area.show("ConversationStarterInterstitial", "after a game with Theo",
            [](Census& c) {
                justPlayedWithTheo(c);
                showRecord(c, "conversationStarter");
            })
        .declare("picture.picture", "placeholder-picture", NO_PHOTO_OPPONENT);
    area.show("FourStarRewardInterstitial", "four stars", [](Census& c) {
        playedPlaylist(c, 4);
        showRecord(c, "fourStarReward");
    });
    area.show("FiveStarRewardInterstitial", "five stars", [](Census& c) {
        playedPlaylist(c, 5);
        showRecord(c, "fiveStarReward");
    });
    area.show("PlaylistInterstitialScreen", "sponsored playlist", [](Census& c) {
        const std::string image = c.server().url("storage") + "/images/campaigns/campaign-summer.png";
        auto record = std::make_shared<PlaylistInterstitial>(
            rt::JSON::parse(nlohmann::json {{"image", image}, {"ref", "summer"}, {"facebookUrl", ""},
                {"twitterLogin",
                    "brimble"}}.dump()),
            std::string("3"));
        if (!c.screens().showPlaylistInterstitial(record))
            throw std::runtime_error("the sponsored playlist was not shown");
    });
    // The two invitations to the messaging app, as the challenge flow shows its records; the first is
    // also what the messaging-app profile popup's link opens on its own.
    area.show("NatterlyInterstitial1", "invited to the messaging app", [](Census& c) { showRecord(c, "getNatterly"); });
    area.show("NatterlyInterstitial2", "invited to the messaging app, the second screen",
        [](Census& c) { showRecord(c, "getNatterly2"); });
    area.show("RateAppCustomInterstitial", "asked to rate", [](Census& c) { showRecord(c, "rateAppCustom"); });
    area.show(
        "SignUpDummyUserInterstitial", "guest asked to sign up", [](Census& c) { showRecord(c, "signUpDummyUser"); });
    area.show("ThankYou2Interstitial", "after a game with Theo",
            [](Census& c) {
                justPlayedWithTheo(c);
                showRecord(c, "thankyou2");
            })
        .declare("userPicture.picture", "placeholder-picture", NO_PHOTO_PLAYER)
        .declare("oppPicture.picture", "placeholder-picture", NO_PHOTO_OPPONENT);
    area.show("TwitterInterstitial", "share on Twitter", [](Census& c) { showRecord(c, "twitter"); });
    for (const char* id : {"buyPowerUp", "tipRemoveTwo", "tipShuffle", "connectFacebook", "inviteFriends",
             "rateAppNormal", "followus", "likeus"}) {
        std::string className;
        for (const auto& entry : InterstitialsDefinition::getInterstitials()) {
            if (entry->id() == id)
                className = entry->displayClass.substr(entry->displayClass.find("::") + 2);
        }
        area.show(className, "prompt", [id = std::string(id)](Census& c) { showRecord(c, id); });
    }

    // Last: the sign-in tap of this offer pairs the returning player with Facebook, and the
    // invitation is for a player signed in with Facebook; both change every showing after them.
    area.show("FreeCoinsFreePlaylistInterstitial", "returning player",
        [](Census& c) { showRecord(c, "freeCoinsFreePlaylist"); });
    area.show("InviteFBFriendsForPlaylistInterstitial", "on Facebook, no friend invited yet", [](Census& c) {
        signedInWithFacebook(c);
        showRecord(c, "inviteFBFriendsforPlaylist", "Get a free playlist");
    });

    area.base("InterstitialScreen", "AdInterstitial",
        "the frame every screen between games is built on, shown through each of them");
    area.base("PlaylistOfferInterstitial", "BuyPlaylistInterstitial",
        "the frame of the playlist offers, shown through the advertised, new and "
        "tried playlists' screens");
    area.base(
        "PromptInterstitial", "TwitterInterstitial", "the frame of the one-button prompts, shown through each prompt");
    area.base("StarRewardInterstitial", "FourStarRewardInterstitial",
        "the frame of the star rewards, shown through the four and five stars' screens");
    area.base("ThankYouInterstitialScreen", "ThankYou2Interstitial", "the frame of the thank-you screens");
}

} // namespace brimble::testing
