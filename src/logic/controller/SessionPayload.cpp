/*
 * Requests the player's game record and distributes the answer over the controllers, proxies and
 * screens that use it. The two fetch methods return futures, and processBrimbleUserData takes the
 * payload they ask for. It requires the user and challenge list members and logs out when one is
 * missing; the other members are optional and handled one by one. The user is updated before the
 * challenge list, which depends on the player's ID and settings, and badge, advertising and
 * tracking come last. The closing methods count games waiting in a sister app and pick the one
 * special event to show on the play screen.
 */
#include "logic/controller/SessionController.h"
#include "logic/controller/SessionLookups.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IPushNotificationManager.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/InGameMsgController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/TrackingController.h"
#include "logic/controller/WeeklyTournamentController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/loop/Loop.h"

#include <algorithm>
#include <cmath>
#include <ctime>

// The start-up answers: the game record fetched or made, and each member of its payload handed to
// its owner (the player, the challenge list, the header clocks, the shop, the screens).

namespace brimble {

using namespace session;

namespace {

// The age of a birth date "YYYY-MM-DD" this calendar year; none unless it splits into three parts
// of which the first is a year.
std::optional<int> ageFromBirthDate(const std::string& birth)
{
    // Only the dashes are counted and only the year is checked, so the month and day parts may
    // hold anything.
    if (std::count(birth.begin(), birth.end(), '-') != 2)
        return std::nullopt;
    const std::string yearText = birth.substr(0, birth.find('-'));
    // At most four digits, and nothing but digits, keeps std::stoi below from throwing. A text
    // that starts with a dash has an empty year and is refused here.
    if (yearText.empty() || yearText.size() > 4
        || !std::all_of(yearText.begin(), yearText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::time_t t = static_cast<std::time_t>(rt::now() / 1000);
    std::tm local {};
    localtime_r(&t, &local);
    // tm_year counts from 1900. Month and day play no part: someone born on 1990-12-31 is given 34
    // from the first day of 2024.
    return local.tm_year + 1900 - std::stoi(yearText);
}

} // namespace

// Asks the server for the player's record, to be made if there is none yet, and identifies the
// player by what the platform account and profile know. Without a signed-in user the request still
// goes out, with null in the account and profile members.
FuturePtr<rt::Value> SessionController::fetchOrCreateBrimbleUserData()
{
    std::optional<std::string> pendingEmail;
    auto reminders = pendingEmails();
    // The last reminder in the list is the one used, and it may be a null pointer.
    if (!reminders.empty() && reminders.back())
        pendingEmail = reminders.back()->content();
    std::shared_ptr<brim::BrimMe> me = currentMe();
    std::shared_ptr<brim::BrimAccount> account = me ? me->account() : nullptr;
    std::shared_ptr<brim::BrimProfile> profile = me ? me->profile() : nullptr;
    if (!me)
        Logger::warn("fetchOrCreateBrimbleUserData", "no signed-in platform user");
    std::optional<std::string> accountEmail;
    if (account && account->emails() && account->emails()->length() > 0)
        accountEmail = account->emails()->at(0).toString();

    rt::Value params = rt::Value::newObject();
    params.set("authToken", textOrNull(brim::Brim::authToken()));
    // A confirmed address wins over a pending one. With only a pending address, email carries it
    // and validatedEmail is null, so the server can tell the two cases apart.
    params.set("email", textOrNull(accountEmail ? accountEmail : pendingEmail));
    params.set("validatedEmail", textOrNull(accountEmail));
    params.set("locale", textOrNull(account ? account->locale() : std::nullopt));
    params.set("fuid", textOrNull(profile ? profile->facebookID() : std::nullopt));
    params.set("username", textOrNull(profile ? profile->userName() : std::nullopt));
    params.set("gender", textOrNull(profile ? profile->gender() : std::nullopt));
    params.set("birthdate", textOrNull(profile ? profile->birthDate() : std::nullopt));
    params = addsGenericAttributesForAuthentication(params);

    Logger::info("fetchOrCreateBrimbleUserData-CALL");
    ServerCallManager* calls = serverCallManager();
    // Without a server manager the caller still gets a future, one that has already failed, so it
    // needs no separate null check.
    auto future = calls ? calls->getOrCreateGrando(params) : Future<rt::Value>::failed(rt::Value("NO_GAME_SERVER"));
    future->onSuccess([](const rt::Value&) { Logger::info("fetchOrCreateBrimbleUserData-SUCCESS"); });
    future->onError([](const Failure&) {
        Logger::raiseError(ErrorReport {2001, "Error", "fetchOrCreateBrimbleUserData-FAIL", {}});
    });
    return future;
}

// Asks for the record of a player the game already knows, by user ID alone; unlike
// fetchOrCreateBrimbleUserData it sends no account or profile details.
FuturePtr<rt::Value> SessionController::fetchBrimbleUserData()
{
    rt::Value params = rt::Value::newObject();
    IGame* game = IGame::instance();
    params.set("userId", game ? rt::Value(game->getUserId()) : rt::Value::null());
    params = addsGenericAttributesForAuthentication(params);
    auto trigger = TriggerFuture<rt::Value>::create();
    ServerCallManager* calls = serverCallManager();
    if (!calls) {
        trigger->fail(rt::Value("NO_GAME_SERVER"));
        return trigger;
    }
    // The same trigger is handed to the server call and returned to the caller: the call's
    // callback settles it, and the caller sees it only as a future.
    calls->getUserData(params, ServerCallManager::futureToCallback(trigger));
    return trigger;
}

// Returns true when the member is absent, after logging the error, logging the player out and
// showing a popup, so the caller only has to stop. Presence is all it checks: a member that is
// there but null passes. For a missing user member the popup title ends in " - 3001, no
// data.user".
bool SessionController::reportMissing(const rt::Value& data, const char* member, int id)
{
    if (data.isObject() && data.hasOwn(member))
        return false;
    Logger::raiseError(
        ErrorReport {id, "Error", std::string("processBrimbleUserData-FAIL:: data.") + member + " does not exist", {}});
    logout();
    if (IGame* game = IGame::instance()) {
        game->showErrorPopup(
            game->getText("SERVER_ERROR_POPUP_TITLE") + " - " + std::to_string(id) + ", no data." + member,
            game->getText("SERVER_ERROR_POPUP_BODY"), nullptr, false);
    }
    return true;
}

// Rebuilds the session's challenge list from the server's, laying over it what this device knows
// better: recent deletions, wall post settings, nudges and opponents' stored names. The list is
// replaced as a whole, never merged with the one before.
void SessionController::processChallengeList(const rt::Value& pvpList)
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    std::shared_ptr<User> user = currentUser();
    std::optional<std::string> playerId = user ? std::optional<std::string>(user->getUserId()) : std::nullopt;
    rt::Value wall = user ? user->getPostOnFbWallSettings() : rt::Value::null();
    const std::int64_t now = nowSeconds();
    std::vector<std::string> platformIds;
    SessionProxy::PvPStatusList list;
    PvPController* pvp = PvPController::instance();
    IGame* game = IGame::instance();
    rt::Value nudged = game && game->chatController() ? game->chatController()->nudgedFriends : rt::Value::null();
    if (!pvpList.isArray())
        Logger::warn("processBrimbleUserData", "\"pvp\" is not a list: taken as empty");
    // Anything but an array gives a count of zero, and the session's list is then replaced by an
    // empty one.
    const std::size_t count = pvpList.isArray() ? pvpList.asArray()->length() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(pvpList.at(i));
        const std::optional<std::string> opponent = status->getOpponentId();
        if (opponent && pvp && pvp->deletedPvps.isObject() && pvp->deletedPvps.hasOwn(*opponent)) {
            // Both times are in seconds. For a deletion at 1000, the challenge is still marked as
            // deleted by the player at 1300, since 300 is not more than 300; at 1301 the note is
            // removed and the server's state stands.
            const double deletedAt = pvp->deletedPvps.get(*opponent).toNumber();
            // A deletion made on this device holds for five minutes, whatever the server says.
            if (static_cast<double>(now) - deletedAt > 300)
                pvp->deletedPvps.asObject()->remove(*opponent);
            else
                status->setDeleterId(playerId);
        }
        // Has to come after the deletion step, because the deleter ID set there can change the
        // answer. The list shares the status object, so the setters below still reach an entry
        // already added.
        if (status->isShownToUser(playerId))
            list.push_back(status);
        // Set only when the player has a stored choice for this opponent; otherwise the status
        // keeps what it got from the server's entry.
        if (opponent && wall.isObject() && wall.hasOwn(*opponent))
            status->setFbPostSettings(wall.get(*opponent).toBoolean());
        if (opponent && nudged.isObject() && nudged.hasOwn(*opponent))
            status->updateLastNotification(nudged.get(*opponent).toNumber());
        // Challenges left out of the list get here as well, so their opponents' platform records
        // are refreshed too.
        if (const auto& brimId = status->getOpponentBrimId()) {
            platformIds.push_back(*brimId);
            // A record fetched for an earlier list never arrives again: the new entry takes the
            // opponent's name and picture from it now, instead of showing the login until the
            // next fetch that will not come.
            if (auto record = getStoredData(*brimId))
                status->setBrimInfo(record);
        }
    }
    // Sorted before the hand-over, since the list is moved into the session and is empty or
    // unspecified afterwards.
    PvPStatus::sortList(list);
    if (session)
        session->setPvpStatusArray(std::move(list));
    if (isLoggedInWithFacebook()) {
        // The first call requests the friends again from the social network; the second applies
        // the new challenges to the friends array the session already holds.
        refreshFriendArray();
        refreshFacebookFriendInfo();
    }
    refreshBrimInfo(platformIds, nullptr);
}

// Acts on a challenge link the app was opened with. The link is dropped without a message when it
// names no opponent or when the screen manager says the referral screen cannot be displayed now.
void SessionController::processStartChallenge(const rt::Value& start)
{
    IGame* game = IGame::instance();
    if (!start.isObject() || !start.hasOwn("opponentId") || !game || !game->screenManager()
        || !game->screenManager()->canDisplayReferralScreen())
        return;
    std::shared_ptr<brim::BrimMe> me = currentMe();
    rt::Value linkUser = start.get("userId");
    // A link without a user ID is open to whoever is signed in. With one, the IDs must match: a
    // link for "17" opened by user "42" gets the popup, and so does a link with an ID when nobody
    // is signed in.
    if (!linkUser.isNullish() && (!me || linkUser.toString() != me->id())) {
        // The link was made for another account: offer to log out rather than play as this one.
        const std::string appId = start.hasOwn("appId") ? start.get("appId").toString() : std::string("Grandwell");
        // The app is looked up in the cache only, to name it in the popup; when it is not there a
        // fixed name is used, so the text never has a gap.
        auto app = brim::Brim::appService().getCachedApp(appId);
        const std::string appName = app ? app->displayName() : std::string("Natterly");
        std::weak_ptr<int> alive = _alive;
        game->screenManager()->showTwoButtonPopup(
            TranslationManager::getText("START_CHALLENGE_WRONG_ACCOUNT_TITLE"),
            TranslationManager::getText(
                "START_CHALLENGE_WRONG_ACCOUNT_BODY", rt::Value::object({{"appName", appName}})),
            [this, alive] {
                if (!alive.expired())
                    logout();
            },
            nullptr);
        // The challenge is not started on this path, whichever button is pressed; the confirming
        // one only logs out.
        return;
    }
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithBrimId(start.get("opponentId").toString());
}

// Hands out a start-up payload and returns it unchanged, so it can sit in a chain of futures. The
// order matters in several places: user before challenge list, playlist expiry before the expiry
// test, and the pending count after the challenges are in.
rt::Value SessionController::processBrimbleUserData(const rt::Value& data)
{
    Logger::info("processBrimbleUserData");
    // A payload without the player's record or challenge list ends the session here: what follows
    // would be handed to a player who is logged out.
    if (reportMissing(data, "user", 3001) || reportMissing(data, "pvp", 3002))
        return data;
    std::shared_ptr<SessionProxy> session = sessionProxy();
    // processChallengeList reads the player's ID and wall post settings from the current user, so
    // the user has to be updated before it runs.
    if (session)
        session->updateUser(data.get("user"));
    processChallengeList(data.get("pvp"));

    IGame* game = IGame::instance();
    if (data.hasOwn("config") && session)
        session->updateUserConfig(data.get("config"));
    if (data.hasOwn("timestamp") && game && game->weeklyTournamentController()) {
        const double stamp = rt::parseInt(data.get("timestamp").toString());
        // A timestamp that does not parse leaves the weekly reset time as it was.
        if (!std::isnan(stamp))
            game->weeklyTournamentController()->setWeeklyScoreResetTimestamp(static_cast<std::int32_t>(stamp));
    }

    PvPController* pvp = PvPController::instance();
    rt::Value newChallenges = data.get("newChallenges");
    MatchProxy* match = MatchProxy::instance();
    if (newChallenges.isArray() && match) {
        // The details start from an empty array for each payload that brings new challenges, while
        // opponentsDetailsCache is only added to. A payload without an array here leaves both
        // untouched.
        match->setNewChallengesDetails(rt::Value::newArray());
        rt::Value details = match->getNewChallengesDetails();
        for (std::size_t i = 0; i < newChallenges.asArray()->length(); ++i) {
            rt::Value entry = newChallenges.at(i);
            if (pvp)
                pvp->opponentsDetailsCache.push_back(std::make_shared<OpponentDetails>(entry));
            if (details.isArray())
                details.asArray()->push(entry);
        }
    }
    if (data.hasOwn("bestMatchesDate"))
        initBestMatchesClock(static_cast<std::int64_t>(data.get("bestMatchesDate").toInt32()));
    // Only a literal false opens the details; a missing member, null, 0 or true does not. By now
    // the loop above has added this payload's opponents to the cache.
    if (data.hasOwn("pvpReset") && data.get("pvpReset").isBoolean() && !data.get("pvpReset").toBoolean() && pvp)
        pvp->showNewChallengeDetails();

    QuizController* quiz = QuizController::instance();
    if (data.hasOwn("quizToCreate") && quiz)
        quiz->remainingGamesUserCanCreate = data.get("quizToCreate").toInt32();
    if (quiz) {
        // Expiring comes before the test below, so a reset leads to a new fetch in the same pass.
        if (data.hasOwn("resetFeaturedPlaylist"))
            quiz->expireFeaturedPlaylist();
        if (quiz->featuredPlaylistExpired()) {
            auto featured = quiz->fetchFeaturedPlaylist();
            // The popup needs the playlist's name, so it waits for the fetch to succeed. The
            // member has an effect only when a fetch is made: with a playlist that has not expired
            // it is passed over.
            if (data.hasOwn("showFreeTrialPopup")) {
                featured->onSuccess([] {
                    // The callback captures nothing and looks the controller up again, because it
                    // may be gone by the time the playlist arrives.
                    QuizController* current = QuizController::instance();
                    auto playlist = current ? current->getFeaturedPlaylist() : nullptr;
                    if (playlist && ShopController::instance())
                        ShopController::instance()->showFreeTrialPopup(playlist->getName().value_or(""));
                });
            }
            featured->onError([] { Logger::raiseError(ErrorReport {0, "Error", "featured playlistFuture fail", {}}); });
        }
    }
    if (data.hasOwn("showYoutubeVideo") && game)
        game->processYouTubePermalink(data.get("showYoutubeVideo").toString());
    if (data.hasOwn("showBonus") && game && game->screenManager()) {
        const double amount = rt::parseInt(data.get("bonusAmount").toString());
        // The popup appears even when the amount is missing or unreadable, and then shows 0.
        game->screenManager()->showBonusPopUp(
            data.get("showBonus").toString(), std::isnan(amount) ? 0 : static_cast<int>(amount));
    }
    if (data.hasOwn("startChallenge"))
        processStartChallenge(data.get("startChallenge"));
    // Unlike the members tested with hasOwn, this one and inGameMsg are also skipped when they are
    // present but null.
    if (!data.get("carousel").isNullish() && game && game->carouselController())
        game->carouselController()->updateCarouselFromBackend(data.get("carousel"));
    if (!data.get("inGameMsg").isNullish() && game && game->inGameMsgController())
        game->inGameMsgController()->updateFromBackend(data.get("inGameMsg"));

    std::shared_ptr<brim::BrimMe> me = currentMe();
    if (game && game->localDiscoveryManager() && me && game->localDiscoveryManager()->isSupported())
        game->localDiscoveryManager()->startAssistant("brimdiscovery", me->id());

    doDailyTracking();
    if (game && game->adService())
        game->adService()->setupUserInfo();

    // Counted after processChallengeList has stored the new list. Without a quiz controller it is
    // 0, which also clears the badge.
    const int pending = quiz ? quiz->getPendingChallengeNumber() : 0;
    if (game && game->pushNotificationManager())
        game->pushNotificationManager()->setBadgeNumberValue(pending);

    // This block runs once and then again only if the flag is set anew, whereas _appStartedLogged
    // is never cleared here. So a second player signing in is given a user ID in tracking, but no
    // second start event.
    if (analyticsFirstTimeLoaded) {
        std::shared_ptr<User> user = currentUser();
        TrackingController* tracking = game ? game->trackingController().get() : nullptr;
        if (tracking) {
            // The process started once, whoever signs in after the first player.
            if (!_appStartedLogged)
                tracking->logEvent("App Started", rt::Value::object({{"pendingChallenges", std::to_string(pending)}}));
            _appStartedLogged = true;
            tracking->setUserId(user ? user->getUserId() : std::string());
            std::shared_ptr<brim::BrimProfile> profile = me ? me->profile() : nullptr;
            if (profile && profile->birthDate()) {
                // Age and gender are sent together, so a birth date without a readable year holds
                // back the gender as well; a missing gender goes out as empty text.
                if (std::optional<int> age = ageFromBirthDate(*profile->birthDate()))
                    tracking->setUserInfo(*age, profile->gender().value_or(""));
            }
        }
        analyticsFirstTimeLoaded = false;
    }
    Logger::info("processBrimbleUserData-SUCCESS");
    return data;
}

// Counts the sister app's games in which the player is to move, in either of two states, from
// cached data only. It returns 0 when the app is not in the cache.
int SessionController::getFlickoryPendingGames() const
{
    auto app = brim::Brim::appService().getCachedApp("Flickory");
    if (!app)
        return 0;
    int waiting = 0;
    for (const auto& game : brim::Brim::multiplayerGameService().getCachedGamesOfApp(app)) {
        if (game && (game->state() == "myTurn" || game->state() == "myTurnNew"))
            ++waiting;
    }
    return waiting;
}

// Sends no request, despite its name: it passes on the pending event count of the cached app. That
// number comes from the app record and not from the game count above, so the two may differ.
void SessionController::fetchFlickoryPendingGames()
{
    auto app = brim::Brim::appService().getCachedApp("Flickory");
    IGame* game = IGame::instance();
    if (app && game && game->screenManager())
        game->screenManager()->refreshCrossPromoCount(static_cast<int>(app->numPendingEvents()));
}

// Shows at most one thing per call, in a fixed order: weekly score reset, daily spin, in-game
// message. A player due all three sees them over three calls, since each of the first two sets its
// flag and the next call moves on.
void SessionController::displaySpecialEventIfNecessary()
{
    // Counts every call, including those that return below because the play screen is not showing.
    ++_specialEventChecks;
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !game->screenManager()->isPlayScreen())
        return;
    std::shared_ptr<User> user = currentUser();
    if (user && user->hasFlag(WEEKLY_RESET_SHOULD_SHOW_FLAG) && !_weeklyScoreShown) {
        // The flag is set before the screen call, so a call that arrives while the animation is
        // being started does not start it twice.
        _weeklyScoreShown = true;
        game->screenManager()->showResetWeeklyScoreAnimation();
    } else if (user && user->getDailySpin() && !_dailySpinShown) {
        _dailySpinShown = true;
        game->screenManager()->showDailySpinScreen();
    } else if (game->inGameMsgController()) {
        game->inGameMsgController()->showInGameMsg();
    }
}

} // namespace brimble
