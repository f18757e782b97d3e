// The census of the feature popups: each shown through the screen manager's own operation, with
// the returning player's opponents and configuration where the game hands it theirs.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/PresetMessage.h"
#include "logic/vo/UserConfig.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "ui/popups/ConfirmEmailPopUp.h"
#include "ui/popups/NatterlyOrUsePowerUpPopUp.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/SendSmileysPopUp.h"
#include "ui/popups/SocialFeaturePopUp.h"

#include <stdexcept>

namespace brimble::testing {
namespace {

// The home screen's first opponent with a name, as the chat and the home rows hand it on.
std::shared_ptr<PvPStatus> firstOpponent(Census& c)
{
    // A missing session or a missing status array is not an error at this point: both skip the
    // loop and end in the throw below, so a caller sees one failure for every way of having no
    // opponent.
    auto& session = c.game().session();
    if (session && session->getPvpStatusArray()) {
        // The first entry that passes wins, in the array's own order. Null entries, entries
        // without a brim id and entries with an empty name are passed over, so callers may rely on
        // both the id and the name of what they get.
        for (const auto& status : *session->getPvpStatusArray()) {
            if (status && status->getOpponentBrimId() && !status->getOpponentName().empty())
                return status;
        }
    }
    // Throwing instead of returning null lets the showings below dereference the result without a
    // check.
    throw std::runtime_error("the returning player has no opponent on the home screen");
}

// The nudge texts of the player's configuration, as the game server gave them.
IScreenManager::PresetMessageList nudgeMessages(Census& c)
{
    auto& session = c.game().session();
    auto config = session ? session->getUserConfig() : nullptr;
    // No configuration gives an empty list, not a failure. In the nudge showing a missing session
    // still fails, because firstOpponent throws for it, so the empty list reaches the popup only
    // when a session has no configuration.
    return config ? config->getNudgeMessages() : IScreenManager::PresetMessageList {};
}

// Only the artist and title are set; the rest of the song stays as constructed. The popup's own
// songData turns it into the value that showSocialFeaturePopUp takes.
rt::Value aSong()
{
    auto song = std::make_shared<Song>();
    song->artist = "The Sunday Drivers";
    song->title = "Open Roads and Longer Evenings";
    return SocialFeaturePopUp::songData(song);
}

} // namespace

// The lambdas are kept as each showing's open step and run when the area is played, so opponents
// and nudges are looked up then and not while the area is registered.
CENSUS_AREA(popups)
{
    // The coverage run records the base as shown through the subclass named second, and still
    // reports a fault if no table has a row under the base's own name.
    area.base("FeaturePopUp", "BonusPopUp", "the frame every feature popup shares, shown through each of them");
    area.base("CheckBoxConfirmationPopUp", "DeleteUserConfirmationPopup",
        "the frame of the two confirmations with a check box, shown through them");

    // Coverage goes by class name alone: if one of these two states were dropped, the other would
    // keep the class covered and nothing would be reported.
    area.show("BonusPopUp", "coins", [](Census& c) { c.screens().showBonusPopUp("coin", 150); });
    area.show("BonusPopUp", "power-ups", [](Census& c) { c.screens().showBonusPopUp("powerup", 3); });
    area.show("ConfirmEmailPopUp", "an address", [](Census& c) {
        c.screens().showPopUpWithFuture(ConfirmEmailPopUp::popUpClass(), {rt::Value("robin@example.com")});
    });
    area.show("ConfirmEmailPopUp", "a long address", [](Census& c) {
        c.screens().showPopUpWithFuture(ConfirmEmailPopUp::popUpClass(),
            {rt::Value("robin.returns.the.longest.name.of.all@a-very-long-domain-name.example.com")});
    });
    area.show("DeleteUserConfirmationPopup", "an opponent",
        [](Census& c) { c.screens().showDeleteUserConfirmationPopUp(firstOpponent(c)); });
    area.show("EmailActionPopUp", "shown", [](Census& c) { c.screens().showEmailActionPopUp(); });
    area.show("InfoBannedUserPopup", "shown", [](Census& c) { c.screens().showInfoBannedUserPopup(); });
    // The numbers passed are the games still to play and the total: 2 left of 5 is the state's "3
    // of 5", and 10 left of 10 below is "no game yet".
    area.show("InfoChatMessageEnabledInPopup", "3 of 5 games",
        [](Census& c) { c.screens().showInfoChatMessageEnabledInPopup(firstOpponent(c)->getOpponentName(), 2, 5); });
    area.show("InfoChatMessageEnabledInPopup", "no game yet, a long name", [](Census& c) {
        c.screens().showInfoChatMessageEnabledInPopup("Maximiliana Featherstonehaugh-Worthington", 10, 10);
    });
    area.show("InviteFriendPopUp", "shown", [](Census& c) { c.screens().showInviteFriendPopUp(); });
    area.show("NatterlyOrUsePowerUpPopUp", "an opponent", [](Census& c) {
        c.screens().showPopUpWithFuture(
            NatterlyOrUsePowerUpPopUp::popUpClass(), {rt::Value(firstOpponent(c)->getOpponentName())});
    });
    area.show("NoPictureExplanationPopUp", "shown", [](Census& c) { c.screens().showNoPictureExplanationPopUp(); });
    area.show("NotSignedWithFBPopUp", "default", [](Census& c) { c.screens().showNotSignedWithFBPopUp("default"); });
    area.show("NotSignedWithFBPopUp", "social", [](Census& c) { c.screens().showNotSignedWithFBPopUp("social"); });
    // This id is not the brim id that firstOpponent checks, so the empty fallback can really be
    // passed here.
    area.show("NudgePopUp", "the configured nudges", [](Census& c) {
        c.screens().showNudgePopup(firstOpponent(c)->getOpponentId().value_or(""), nudgeMessages(c));
    });
    // firstOpponent has already required a brim id, so the fallback only unwraps the optional.
    area.show("SendSmileysPopUp", "an opponent", [](Census& c) {
        c.screens().showPopUpWithFuture(
            SendSmileysPopUp::popUpClass(), {rt::Value(firstOpponent(c)->getOpponentBrimId().value_or(""))});
    });
    area.show("SocialFeaturePopUp", "fb, signed in", [](Census& c) {
        c.screens().showSocialFeaturePopUp(std::string(SocialFeaturePopUp::FACEBOOK_POPUP_TYPE), true, aSong());
    });
    // A player not signed in to the social network is asked to sign in instead of the sheet.
    area.show("SocialFeaturePopUp", "fb, not signed in",
            [](Census& c) {
                // Same call as the signed-in showing but for the flag. The rows stay under
                // SocialFeaturePopUp, while coverage also counts the class named in standsAs as
                // shown.
                c.screens().showSocialFeaturePopUp(
                    std::string(SocialFeaturePopUp::FACEBOOK_POPUP_TYPE), false, aSong());
            })
        .standsAs("NotSignedWithFBPopUp");
    area.show("SocialFeaturePopUp", "tell a friend",
            [](Census& c) {
                c.screens().showSocialFeaturePopUp(
                    std::string(SocialFeaturePopUp::TELL_A_FRIEND_POPUP_TYPE), true, aSong());
            })
        .pendingTap("PopUpTellAFriend.textMessageBtn",
            "the SMS button of tell a friend hands no text message to the phone and shows nothing");
    area.show("SocialFeaturePopUp", "a venue on the map", [](Census& c) {
        c.screens().showSocialFeaturePopUp(std::string(SocialFeaturePopUp::SHOW_MAP_VENUE_POPUP_TYPE), true,
            rt::JSON::parse(R"({"venue": {"name": "The Blue Room", "city": "Leeds", "region": "West Yorkshire",
                "country": "United Kingdom"}})"));
    });
    // Keeps the four keys of the venue above, so the popup reads an object of the same shape.
    area.show("SocialFeaturePopUp", "a venue without a region", [](Census& c) {
        c.screens().showSocialFeaturePopUp(std::string(SocialFeaturePopUp::SHOW_MAP_VENUE_POPUP_TYPE), true,
            rt::JSON::parse(R"({"venue": {"name": "Paradiso", "city": "Amsterdam", "region": "",
                "country": "Netherlands"}})"));
    });
    area.show("TooManyChallengesPopUp", "shown", [](Census& c) { c.screens().showTooManyChallengesPopUp(); });
    area.show("TooManyChallengesVipPopUp", "shown", [](Census& c) { c.screens().showTooManyChallengesVipPopUp(); });
    // Both callbacks are empty, so answering the question runs no game code through them.
    area.show("UsePowerUpConfirmationPopup", "shown",
            [](Census& c) { c.screens().showUserPowerUpConfirmationPopup([] {}, [] {}); })
        .declare("reportCheckmark.textfield", "low-contrast",
            "the unticked box greys its caption as the art's table gives it: \"frame 1 stops and greys the caption "
            "(0x9DA4AE); frame 2 darkens it (0x4C626D)\"");
    area.show("ValidateEmailPopUp", "shown", [](Census& c) { c.screens().showValidateEmailPopUp(); });
}

} // namespace brimble::testing
