/*
 * Opens the challenge a link points to: it shows the main screen, reads from the link's first
 * argument whom to play, and continues the round with that player or starts a new one. The
 * reference's prefix decides the kind of id, and the kind picks both the lookup in PvPController
 * and the start call in QuizController. A link meant for another account stops at a popup that
 * offers to log out. Query and arguments come from an earlier load; without one, execute ends at
 * the main screen.
 */
#include "logic/controller/deeplinks/DeepLinkChallenge.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AppService.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

constexpr std::string_view FACEBOOK_PREFIX = "facebookId_";
constexpr std::string_view BRIMBLE_PREFIX = "brimbleId_";
constexpr std::string_view DEFAULT_APP_ID = "Grandwell";

// Brim is the fallback for a reference that carries neither prefix; the whole reference is then
// the id.
enum class Reference { Facebook, Brimble, Brim };

std::string signedInId()
{
    // Asked first because me() throws while the platform library is unconfigured.
    if (!brim::Brim::meID())
        return {};
    auto me = brim::Brim::me();
    return me ? me->id() : std::string();
}

// Shows the choice to log out when the link was meant for another account; true when it did.
bool addressedToAnotherAccount(const rt::Value& query, IGame& game)
{
    // A link without a userId is for anyone. When nobody is signed in the id to compare with is
    // empty, so a link naming a user counts as meant for another account.
    if (!query.isObject() || !query.hasOwn("userId") || query.get("userId").toString() == signedInId())
        return false;
    const std::string appId = query.hasOwn("appId") ? query.get("appId").toString() : std::string(DEFAULT_APP_ID);
    // Looks only at cached apps; for one that is not there the popup's text gets an empty name.
    auto app = brim::Brim::appService().getCachedApp(appId);
    const std::string appName = app ? app->displayName() : std::string();
    if (const auto& screens = game.screenManager()) {
        screens->showTwoButtonPopup(
            TranslationManager::getText("START_CHALLENGE_WRONG_ACCOUNT_TITLE"),
            TranslationManager::getText(
                "START_CHALLENGE_WRONG_ACCOUNT_BODY", rt::Value::object({{"appName", rt::Value(appName)}})),
            [] {
                // The button is pressed after this call has returned, so the running game is
                // looked up then and not captured.
                if (auto* running = IGame::instance())
                    running->logout();
            },
            [] {});
    }
    // Also true when there was no screen manager to show the popup: the challenge must not start
    // on the wrong account either way.
    return true;
}

} // namespace

void DeepLinkChallenge::execute()
{
    auto* game = IGame::instance();
    auto* quiz = QuizController::instance();
    if (quiz && quiz->pvpActive)
        quiz->pauseGame();
    if (!game)
        return;
    game->showMainScreen();

    // The account is checked first, so the popup appears even for a link without arguments.
    if (addressedToAnotherAccount(queryObject(), *game) || arguments().empty())
        return;

    // The reference's prefix is matched ignoring case, as the pattern that took it was.
    const std::string reference = arguments().front();
    // The lower-case copy serves only to recognise the prefix. The id is cut from the original and
    // keeps its case: "FACEBOOKID_Ab12" gives "Ab12".
    const std::string lower = rt::toLowerCase(reference);
    Reference kind = Reference::Brim;
    std::string id = reference;
    if (lower.find(rt::toLowerCase(FACEBOOK_PREFIX)) != std::string::npos) {
        kind = Reference::Facebook;
        id = reference.substr(FACEBOOK_PREFIX.size());
    } else if (lower.find(rt::toLowerCase(BRIMBLE_PREFIX)) != std::string::npos) {
        kind = Reference::Brimble;
        id = reference.substr(BRIMBLE_PREFIX.size());
    }

    auto* pvp = PvPController::instance();
    if (!pvp || !quiz)
        return;
    std::shared_ptr<PvPStatus> existing;
    switch (kind) {
    case Reference::Facebook:
        existing = pvp->getPvPStatusFromFacebookId(id);
        break;
    case Reference::Brimble:
        existing = pvp->getPvpStatus(id);
        break;
    case Reference::Brim:
        existing = pvp->getPvpStatusFromGrandoId(id);
        break;
    }
    // An existing round is continued by its opponent's id, whatever kind of reference found it.
    // The return at the end of this block keeps a second round from being started.
    if (existing) {
        const std::string opponentId = existing->getOpponentId().value_or(std::string());
        // A round that waits on the opponent is neither a challenge received nor one to play (the
        // game server would only answer that it is not the player's turn): the main screen shows
        // it waiting.
        if (!existing->getIsUserTurn())
            return;
        if (existing->isNewPvPStatus())
            pvp->showNewChallengeScreen(opponentId, false);
        else
            quiz->playChallengeWithBrimbleId(opponentId);
        return;
    }
    // Asked only for a new challenge; a round that already exists is played without it.
    if (!pvp->checkCanStartNewChallenge(false))
        return;
    switch (kind) {
    case Reference::Facebook:
        quiz->playChallengeWithFacebookId(id, std::nullopt);
        break;
    case Reference::Brimble:
        quiz->playChallengeWithBrimbleId(id);
        break;
    case Reference::Brim:
        quiz->playChallengeWithBrimId(id);
        break;
    }
}

} // namespace brimble
