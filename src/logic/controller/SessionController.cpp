#include "logic/controller/SessionController.h"

#include "core/log/BQLogger.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IStartupLoader.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimVip.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/core/BrimReminder.h"
#include "core/util/DeviceUtil.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IDeviceIdProvider.h"
#include "brimsdk/anes/IFacebook.h"
#include "core/seams/IBBFacebook.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/InGameMsgController.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/WeeklyTournamentController.h"
#include "logic/vo/FacebookFriend.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/OpponentDetails.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "core/seams/IJsonUtil.h"
#include "runtime/json/JSON.h"
#include "core/translations/TranslationManager.h"
#include "logic/interstitials/AdManager.h"
#include "logic/HeaderFeed.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/ReplyDecoder.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/TrackingController.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "core/settings/GameConstants.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IPushNotificationManager.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"
#include "core/seams/IScreenManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace brimble {

namespace {

std::shared_ptr<SessionProxy> sessionProxy()
{
    IGame* game = IGame::instance();
    if (game && game->session())
        return game->session();
    return nullptr;
}

std::shared_ptr<User> currentUser()
{
    IGame* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

void logGameEvent(const std::string& name, const rt::Value& properties = rt::Value::null())
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

// Whole seconds since 1970.
std::int64_t nowSeconds()
{
    return static_cast<std::int64_t>(rt::now() / 1000);
}

// The token the notification manager keeps from the device's latest registration.
std::optional<std::string> pushToken()
{
    IGame* game = IGame::instance();
    if (!game)
        return std::nullopt;
    if (const auto& push = game->pushNotificationManager()) {
        if (auto token = push->token())
            return token;
    }
    return game->deviceToken();
}

// The age of a birth date "YYYY-MM-DD" this calendar year; none unless it splits into three parts
// of which the first is a year.
std::optional<int> ageFromBirthDate(const std::string& birth)
{
    if (std::count(birth.begin(), birth.end(), '-') != 2)
        return std::nullopt;
    const std::string yearText = birth.substr(0, birth.find('-'));
    if (yearText.empty() || yearText.size() > 4
        || !std::all_of(yearText.begin(), yearText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::time_t t = static_cast<std::time_t>(rt::now() / 1000);
    std::tm local {};
    localtime_r(&t, &local);
    return local.tm_year + 1900 - std::stoi(yearText);
}

// The platform library's signed-in user; none while the library is not configured.
std::shared_ptr<brim::BrimMe> currentMe()
{
    return brim::Brim::environment() ? brim::Brim::me() : nullptr;
}

// The e-mail addresses waiting for confirmation; none while the library is not configured.
brim::AccountService::ReminderList pendingEmails()
{
    if (!brim::Brim::environment())
        return {};
    return brim::Brim::accountService().getCachedRemindersOfType("email");
}

rt::Value textOrNull(const std::optional<std::string>& text)
{
    return text ? rt::Value(*text) : rt::Value::null();
}

} // namespace

SessionController::SessionController()
{
    subscribe();
}

void SessionController::subscribe()
{
    // The platform library's services exist once it is configured; the game may be built before.
    if (_subscribed || !brim::Brim::environment())
        return;
    _subscribed = true;
    // Each listener holds the controller weakly: the signals outlive it in tests.
    std::weak_ptr<int> alive = _alive;
    brim::Brim::accountService().updatedMe->add([this, alive](const brim::BrimModelPtr& model) {
        if (!alive.expired())
            onMeUpdated(std::dynamic_pointer_cast<brim::BrimMe>(model));
    });
    brim::Brim::loginService().loggingOut->add([this, alive] {
        if (!alive.expired())
            onLoggingOut();
    });
}

SessionController::~SessionController() = default;

ServerCallManager* SessionController::serverCallManager() const
{
    if (_calls)
        return _calls.get();
    IGame* game = IGame::instance();
    return game ? game->serverCallManager().get() : nullptr;
}

void SessionController::onLoggingOut()
{
    // What a process remembers of its player belongs to that player: the next one sees its own
    // weekly summary, daily spin and start analytics.
    _weeklyScoreShown = false;
    _dailySpinShown = false;
    analyticsFirstTimeLoaded = true;
    needRefetchDisplayedFriends = false;
    _sessionLastRefresh = 0;
}

FuturePtr<rt::Value> SessionController::startSession()
{
    ++_sessionStarts;
    subscribe();
    logGameEvent(isCurrentUserDummy() ? "Session Start User Logged In Anonymous" : "Session Start User Logged In");
    auto clientReady = TriggerFuture<rt::Value>::create();
    auto taken = std::make_shared<bool>(false);
    IStartupLoader& loader = IStartupLoader::current();
    loader.onGrandwellInit([clientReady, taken](const rt::Value& reply) {
        // A refused early reply holds no data: the session's own init decides.
        if (*taken || reply.isNullish() || (reply.isReferenceType() && reply.hasOwn("error")))
            return;
        *taken = true;
        rt::Value stored = brim::Brim::client()._onSuccess(reply, false);
        // The early reply stands for the client's own init: the library's start completes with it
        // for a signed-in player, as the own request's success would complete it.
        if (currentMe())
            brim::Brim::initialize()->complete(rt::Value::null());
        clientReady->complete(stored.isNullish() ? reply : stored);
    });
    // Also when an early reply came in but was refused: it was not taken.
    if (!*taken) {
        rt::Value fields = rt::Value::array({"appsActivity", "pendingReminders", "users", "contacts"});
        // The first outcome of the two wins: the client-ready future completes once. The request
        // is not failed when the early reply wins: a failed platform request retries itself.
        clientReady->bind(brim::Brim::clientInit(fields, pushToken()));
    }

    std::weak_ptr<int> alive = _alive;
    auto future = clientReady
                      ->onSuccess([](const rt::Value&) { Logger::info("ClientInit.SUCCESS"); })
                      ->chain([this, alive](const rt::Value&) -> FuturePtr<rt::Value> {
                          if (alive.expired())
                              return Future<rt::Value>::failed(rt::Value("SESSION_GONE"));
                          return fetchOrCreateBrimbleUserData();
                      })
                      ->chain([this, alive](const rt::Value& data) -> FuturePtr<rt::Value> {
                          if (alive.expired())
                              return Future<rt::Value>::failed(rt::Value("SESSION_GONE"));
                          return payloadOutcome(data);
                      });
    future->onSuccess([this, alive](const rt::Value&) {
        if (alive.expired())
            return;
        IGame* game = IGame::instance();
        if (game && game->deepLinkingController())
            game->deepLinkingController()->sessionStarted();
        if (PvPController* pvp = PvPController::instance())
            pvp->fetchAndProcessBestMatchesDetails();
        updateSessionLastRefresh();
        fetchFlickoryPendingGames();
        _sessionStarted->dispatch();
        refreshPlaylistDataForTryForFreeBadge();
    });
    future->onError([this, alive](const Failure& error) {
        if (!alive.expired())
            handleGenericError(error.toString());
    });
    return future;
}

FuturePtr<rt::Value> SessionController::payloadOutcome(const rt::Value& data)
{
    rt::Value processed = processBrimbleUserData(data);
    if (!data.isReferenceType() || !data.hasOwn("user") || !data.hasOwn("pvp"))
        return Future<rt::Value>::failed(rt::Value(PAYLOAD_INCOMPLETE_ERROR));
    return Future<rt::Value>::completed(processed);
}

FuturePtr<rt::Value> SessionController::refreshSession(bool force)
{
    refreshes.push_back(force);
    subscribe();
    const double elapsed = rt::getTimer();
    if (!(_sessionLastRefresh > 0) || (elapsed - _sessionLastRefresh < SESSION_REFRESH_TIME_INTERVAL && !force))
        return Future<rt::Value>::completed(rt::Value::null());

    rt::Value fields = rt::Value::array({"appsActivity", "users", "contacts"});
    // Without a configured platform library only the game data is refreshed.
    auto client = brim::Brim::environment() ? brim::Brim::clientInit(fields, pushToken())
                                            : Future<rt::Value>::failed(rt::Value("NOT_CONFIGURED"));
    std::weak_ptr<int> alive = _alive;
    auto data = fetchBrimbleUserData()->chain([this, alive](const rt::Value& reply) -> FuturePtr<rt::Value> {
        if (alive.expired())
            return Future<rt::Value>::failed(rt::Value("SESSION_GONE"));
        return payloadOutcome(reply);
    });
    auto joined = client->join(data);
    joined->onSuccess([this, alive](const rt::Value&) {
        if (alive.expired())
            return;
        updateSessionLastRefresh();
        fetchFlickoryPendingGames();
        _sessionStarted->dispatch();
    });
    joined->onError([this, alive](const Failure& error) {
        if (!alive.expired())
            handleGenericError(error.toString());
    });
    return joined;
}

bool SessionController::handleGenericError(const std::string& error)
{
    // Its report and popup were shown where the payload was read.
    if (error == PAYLOAD_INCOMPLETE_ERROR)
        return true;
    return AbstractController::handleGenericError(error);
}

void SessionController::updateSessionLastRefresh()
{
    // Never 0 once set, even in the loop's first millisecond: 0 stands for "no start yet".
    _sessionLastRefresh = std::max(1, rt::getTimer());
}

void SessionController::onMeUpdated(const std::shared_ptr<brim::BrimMe>& me)
{
    if (!me || !me->vip() || !me->vip()->endDate())
        return;
    const std::string& endDate = *me->vip()->endDate();
    char* end = nullptr;
    long long parsed = std::strtoll(endDate.c_str(), &end, 10);
    if (end == endDate.c_str()) {
        Logger::warn("SessionController.onMeUpdated", "VIP end date is not a number");
        return;
    }
    HeaderFeed::vipEnd().dispatch(static_cast<std::int64_t>(parsed));
}

void SessionController::refreshPlaylistDataForTryForFreeBadge()
{
    MusicShopController* shop = MusicShopController::instance();
    if (!shop)
        return;
    shop->refreshHomePageIfNecessary(false)->onSuccess([] {
        if (auto user = currentUser())
            HeaderFeed::notTriedCount().dispatch(static_cast<int>(user->numberPlaylistNotTried()));
    });
}

FuturePtr<rt::Value> SessionController::fetchOrCreateBrimbleUserData()
{
    std::optional<std::string> pendingEmail;
    auto reminders = pendingEmails();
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
    auto future = calls ? calls->getOrCreateGrando(params) : Future<rt::Value>::failed(rt::Value("NO_GAME_SERVER"));
    future->onSuccess([](const rt::Value&) { Logger::info("fetchOrCreateBrimbleUserData-SUCCESS"); });
    future->onError([](const Failure&) {
        Logger::raiseError(ErrorReport {2001, "Error", "fetchOrCreateBrimbleUserData-FAIL", {}});
    });
    return future;
}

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
    calls->getUserData(params, ServerCallManager::futureToCallback(trigger));
    return trigger;
}

bool SessionController::reportMissing(const rt::Value& data, const char* member, int id)
{
    if (data.isObject() && data.hasOwn(member))
        return false;
    Logger::raiseError(ErrorReport {
        id, "Error", std::string("processBrimbleUserData-FAIL:: data.") + member + " does not exist", {}});
    logout();
    if (IGame* game = IGame::instance()) {
        game->showErrorPopup(game->getText("SERVER_ERROR_POPUP_TITLE") + " - " + std::to_string(id) + ", no data."
                + member,
            game->getText("SERVER_ERROR_POPUP_BODY"), nullptr, false);
    }
    return true;
}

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
    const std::size_t count = pvpList.isArray() ? pvpList.asArray()->length() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(pvpList.at(i));
        const std::optional<std::string> opponent = status->getOpponentId();
        if (opponent && pvp && pvp->deletedPvps.isObject() && pvp->deletedPvps.hasOwn(*opponent)) {
            const double deletedAt = pvp->deletedPvps.get(*opponent).toNumber();
            // A deletion made on this device holds for five minutes, whatever the server says.
            if (static_cast<double>(now) - deletedAt > 300)
                pvp->deletedPvps.asObject()->remove(*opponent);
            else
                status->setDeleterId(playerId);
        }
        if (status->isShownToUser(playerId))
            list.push_back(status);
        if (opponent && wall.isObject() && wall.hasOwn(*opponent))
            status->setFbPostSettings(wall.get(*opponent).toBoolean());
        if (opponent && nudged.isObject() && nudged.hasOwn(*opponent))
            status->updateLastNotification(nudged.get(*opponent).toNumber());
        if (const auto& brimId = status->getOpponentBrimId()) {
            platformIds.push_back(*brimId);
            // A record fetched for an earlier list never arrives again: the new entry takes the
            // opponent's name and picture from it now, instead of showing the login until the
            // next fetch that will not come.
            if (auto record = getStoredData(*brimId))
                status->setBrimInfo(record);
        }
    }
    PvPStatus::sortList(list);
    if (session)
        session->setPvpStatusArray(std::move(list));
    if (isLoggedInWithFacebook()) {
        refreshFriendArray();
        refreshFacebookFriendInfo();
    }
    refreshBrimInfo(platformIds, nullptr);
}

void SessionController::processStartChallenge(const rt::Value& start)
{
    IGame* game = IGame::instance();
    if (!start.isObject() || !start.hasOwn("opponentId") || !game || !game->screenManager()
        || !game->screenManager()->canDisplayReferralScreen())
        return;
    std::shared_ptr<brim::BrimMe> me = currentMe();
    rt::Value linkUser = start.get("userId");
    if (!linkUser.isNullish() && (!me || linkUser.toString() != me->id())) {
        // The link was made for another account: offer to log out rather than play as this one.
        const std::string appId = start.hasOwn("appId") ? start.get("appId").toString() : std::string("Grandwell");
        auto app = brim::Brim::appService().getCachedApp(appId);
        const std::string appName = app ? app->displayName() : std::string("Natterly");
        std::weak_ptr<int> alive = _alive;
        game->screenManager()->showTwoButtonPopup(TranslationManager::getText("START_CHALLENGE_WRONG_ACCOUNT_TITLE"),
            TranslationManager::getText("START_CHALLENGE_WRONG_ACCOUNT_BODY", rt::Value::object({{"appName", appName}})),
            [this, alive] {
                if (!alive.expired())
                    logout();
            },
            nullptr);
        return;
    }
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithBrimId(start.get("opponentId").toString());
}

rt::Value SessionController::processBrimbleUserData(const rt::Value& data)
{
    Logger::info("processBrimbleUserData");
    // A payload without the player's record or challenge list ends the session here: what follows
    // would be handed to a player who is logged out.
    if (reportMissing(data, "user", 3001) || reportMissing(data, "pvp", 3002))
        return data;
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (session)
        session->updateUser(data.get("user"));
    processChallengeList(data.get("pvp"));

    IGame* game = IGame::instance();
    if (data.hasOwn("config") && session)
        session->updateUserConfig(data.get("config"));
    if (data.hasOwn("timestamp") && game && game->weeklyTournamentController()) {
        const double stamp = rt::parseInt(data.get("timestamp").toString());
        if (!std::isnan(stamp))
            game->weeklyTournamentController()->setWeeklyScoreResetTimestamp(static_cast<std::int32_t>(stamp));
    }

    PvPController* pvp = PvPController::instance();
    rt::Value newChallenges = data.get("newChallenges");
    MatchProxy* match = MatchProxy::instance();
    if (newChallenges.isArray() && match) {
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
        HeaderFeed::bestMatchesReset().dispatch(static_cast<std::int64_t>(data.get("bestMatchesDate").toInt32()));
    if (data.hasOwn("pvpReset") && data.get("pvpReset").isBoolean() && !data.get("pvpReset").toBoolean() && pvp)
        pvp->showNewChallengeDetails();

    QuizController* quiz = QuizController::instance();
    if (data.hasOwn("quizToCreate") && quiz)
        quiz->remainingGamesUserCanCreate = data.get("quizToCreate").toInt32();
    if (quiz) {
        if (data.hasOwn("resetFeaturedPlaylist"))
            quiz->expireFeaturedPlaylist();
        if (quiz->featuredPlaylistExpired()) {
            auto featured = quiz->fetchFeaturedPlaylist();
            if (data.hasOwn("showFreeTrialPopup")) {
                featured->onSuccess([] {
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
        game->screenManager()->showBonusPopUp(
            data.get("showBonus").toString(), std::isnan(amount) ? 0 : static_cast<int>(amount));
    }
    if (data.hasOwn("startChallenge"))
        processStartChallenge(data.get("startChallenge"));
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

    const int pending = quiz ? quiz->getPendingChallengeNumber() : 0;
    if (game && game->pushNotificationManager())
        game->pushNotificationManager()->setBadgeNumberValue(pending);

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
                if (std::optional<int> age = ageFromBirthDate(*profile->birthDate()))
                    tracking->setUserInfo(*age, profile->gender().value_or(""));
            }
        }
        analyticsFirstTimeLoaded = false;
    }
    Logger::info("processBrimbleUserData-SUCCESS");
    return data;
}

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

void SessionController::fetchFlickoryPendingGames()
{
    auto app = brim::Brim::appService().getCachedApp("Flickory");
    IGame* game = IGame::instance();
    if (app && game && game->screenManager())
        game->screenManager()->refreshCrossPromoCount(static_cast<int>(app->numPendingEvents()));
}

void SessionController::displaySpecialEventIfNecessary()
{
    ++_specialEventChecks;
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !game->screenManager()->isPlayScreen())
        return;
    std::shared_ptr<User> user = currentUser();
    if (user && user->hasFlag(WEEKLY_RESET_SHOULD_SHOW_FLAG) && !_weeklyScoreShown) {
        _weeklyScoreShown = true;
        game->screenManager()->showResetWeeklyScoreAnimation();
    } else if (user && user->getDailySpin() && !_dailySpinShown) {
        _dailySpinShown = true;
        game->screenManager()->showDailySpinScreen();
    } else if (game->inGameMsgController()) {
        game->inGameMsgController()->showInGameMsg();
    }
}

bool SessionController::isCurrentUserDummy() const
{
    if (!pendingEmails().empty())
        return false;
    std::shared_ptr<brim::BrimMe> me = currentMe();
    if (!me || !me->account()) {
        Logger::warn("SessionController.isCurrentUserDummy", "no platform account");
        return true;
    }
    return !me->account()->emails() || me->account()->emails()->length() == 0;
}

std::optional<std::string> SessionController::getServerToken() const
{
    std::shared_ptr<User> user = currentUser();
    if (!user)
        return std::nullopt;
    return user->serverToken();
}

rt::Value SessionController::addsGenericAttributesForAuthentication(rt::Value postData)
{
    if (!postData.isReferenceType())
        postData = rt::Value::newObject();
    IGame* game = IGame::instance();
    if (game && game->deviceIdProvider() && (DeviceUtil::isiOS() || DeviceUtil::isAndroid()))
        postData.set("deviceId", textOrNull(game->deviceIdProvider()->getID()));
    postData.set("deviceType", game ? game->getDeviceType() : std::string());
    if (std::optional<std::string> token = pushToken(); token && !token->empty()) {
        postData.set("deviceToken", *token);
        postData.set("isC2DM", false);
    }
    postData.set("isPremium", GameConstants::isPremium);
    postData.set("isDev", GameConstants::isDev);
    if (game && game->deepLinkingController()) {
        if (std::optional<std::string> link = game->deepLinkingController()->consumePendingRemoteLink())
            postData.set("fromLink", *link);
    }
    addGrandwellVIPForServerCall(postData);
    return postData;
}

void SessionController::addGrandwellVIPForServerCall(rt::Value& data)
{
    std::shared_ptr<brim::BrimMe> me = currentMe();
    if (me && me->vip() && me->vip()->endDate())
        data.set("brimVipEndDate", *me->vip()->endDate());
}

void SessionController::doDailyTracking()
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    std::shared_ptr<User> user = currentUser();
    if (!session || !user || !session->getPvpStatusArray())
        return;
    const std::int64_t now = nowSeconds();
    if (static_cast<std::int64_t>(user->getLastDailyTrackingTimestamp()) + 86400 > now)
        return;
    Logger::info("Doing daily tracking");
    user->setLastDailyTrackingTimestamp(static_cast<std::int32_t>(now));
    user->storeLocally();
    IGame* game = IGame::instance();
    const std::string kind = game && game->isCurrentUserVip() ? "Vip" : "Normal";
    const bool chat = GameConstants::isChatActivated;
    rt::Value properties = rt::Value::object({{"chatEnabled", chat ? "true" : "false"}});
    if (chat) {
        const auto& list = *session->getPvpStatusArray();
        int volume = 0, sent = 0, received = 0, userUnanswered = 0, opponentUnanswered = 0;
        for (const auto& status : list) {
            if (!status)
                continue;
            const int s = status->getMessagesSentCount();
            const int r = status->getMessagesReceivedCount();
            if (s + r <= 0)
                continue;
            ++volume;
            sent += s;
            received += r;
            if (s == 0)
                ++userUnanswered;
            if (r == 0)
                ++opponentUnanswered;
        }
        properties.set("conversationVolume", volume);
        if (!list.empty())
            properties.set("conversationPercent", volume * 100 / static_cast<int>(list.size()));
        properties.set("messageSent", sent);
        properties.set("messageReceived", received);
        properties.set("messageBalance", sent - received);
        properties.set("userUnansweredCount", userUnanswered);
        properties.set("opponentUnansweredCount", opponentUnanswered);
        if (volume >= 1) {
            properties.set("userUnansweredPercent", userUnanswered * 100 / volume);
            properties.set("opponentUnansweredPrecent", opponentUnanswered * 100 / volume);
        }
    }
    logGameEvent("Daily Stats " + kind, properties);
    if (!user->getGender().empty())
        logGameEvent("Daily Stats " + user->getGender(), properties);
}

FuturePtr<rt::Value> SessionController::signupWithFacebook()
{
    std::weak_ptr<int> alive = _alive;
    auto future = brim::Brim::loginService().createUserWithFacebook();
    future->onSuccess([](const rt::Value&) { logGameEvent("Create Account Facebook"); });
    future->onError([this, alive](const Failure& error) {
        if (alive.expired())
            return;
        handleError({[this](const std::string& code) { return handleSignupWithFacebookError(code); }}, error.toString());
    });
    return future;
}

FuturePtr<rt::Value> SessionController::loginWithFacebook(const std::optional<std::string>& emailToPair)
{
    auto future = brim::Brim::loginService().loginWithFacebook(emailToPair, std::nullopt);
    future->onSuccess([](const rt::Value&) { logGameEvent("Login Facebook"); });
    return future;
}

bool SessionController::handleSignupWithFacebookError(const std::string& error)
{
    if (error != "ACCOUNT_CONFLICT" && error != "INVALID_FB_TOKEN" && error != "USER_ALREADY_EXISTS")
        return false;
    if (IGame* game = IGame::instance()) {
        game->showErrorPopup(game->getText("CREATION_ERROR_POPUP_TITLE"), game->getText("CREATION_ERROR_POPUP_BODY"),
            [] {
                if (IGame* g = IGame::instance())
                    g->logout();
            },
            false);
    }
    return true;
}

FuturePtr<rt::Value> SessionController::fetchFacebookUserInfo()
{
    auto trigger = TriggerFuture<rt::Value>::create();
    IGame* game = IGame::instance();
    if (!game || !game->facebookInterface()) {
        trigger->fail(rt::Value("GENERIC_ERROR"));
        return trigger;
    }
    rt::Value fields = rt::Value::array({"first_name", "last_name", "email", "third_party_id", "permissions"});
    game->facebookInterface()->getMyUserInfo(
        [trigger](const rt::Value& reply) {
            const bool profile = reply.isObject() && !reply.hasOwn("error") && reply.hasOwn("id");
            if (!profile) {
                rt::Value error = reply.isReferenceType() ? reply.get("error") : rt::Value();
                trigger->fail(rt::Value(error.isNullish() ? std::string("GENERIC_ERROR") : error.toString()));
                return;
            }
            if (reply.hasOwn("third_party_id")) {
                if (auto user = currentUser())
                    user->setThirdPartyId(reply.get("third_party_id").toString());
            }
            IGame* current = IGame::instance();
            if (reply.hasOwn("permissions") && current && current->facebookInterface())
                current->facebookInterface()->storePermissions(reply.get("permissions"));
            trigger->complete(reply);
        },
        fields);
    return trigger;
}

namespace {

bool facebookHasAll(const std::vector<std::string>& list)
{
    IGame* game = IGame::instance();
    if (!game || !game->facebookInterface())
        return false;
    rt::Value permissions = rt::Value::newArray();
    for (const auto& p : list)
        permissions.asArray()->push(p);
    return game->facebookInterface()->hasPermissions(permissions);
}

} // namespace

bool SessionController::hasFacebookPublishPermissions() { return facebookHasAll(GameConstants::facebookPublishPermissions); }

bool SessionController::hasFacebookPhotoPermissions() { return facebookHasAll(GameConstants::facebookPhotoPermissions); }

FuturePtr<rt::Value> SessionController::askFacebookPublishPermissionsIfNecessary(const std::string& trackingRef)
{
    return askFacebookPermissionsIfNecessary(GameConstants::facebookPublishPermissions, "Publish", trackingRef);
}

FuturePtr<rt::Value> SessionController::askFacebookPhotoPermissionsIfNecessary(const std::string& trackingRef)
{
    return askFacebookPermissionsIfNecessary(GameConstants::facebookPhotoPermissions, "Photo", trackingRef);
}

FuturePtr<rt::Value> SessionController::askFacebookPermissionsIfNecessary(
    const std::vector<std::string>& list, const std::string& kind, const std::string& trackingRef)
{
    rt::Value permissions = rt::Value::newArray();
    for (const auto& p : list)
        permissions.asArray()->push(p);
    if (!isLoggedInWithFacebook())
        return Future<rt::Value>::completed(rt::Value::null());
    std::shared_ptr<brim::IFacebook> facebook = brim::Brim::anes().facebook();
    if (!facebook || facebook->hasPermissions(permissions))
        return Future<rt::Value>::completed(rt::Value::null());
    auto trigger = TriggerFuture<rt::Value>::create();
    const std::string prefix = "Facebook " + kind + " Permissions ";
    auto ref = [trackingRef] { return rt::Value::object({{"ref", trackingRef}}); };
    logGameEvent(prefix + "Requested", ref());
    facebook->askPublishPermissions(
        permissions,
        [trigger, prefix, ref] {
            logGameEvent(prefix + "Accepted", ref());
            trigger->complete(rt::Value::null());
        },
        [trigger, prefix, ref] {
            logGameEvent(prefix + "Refused", ref());
            trigger->fail(rt::Value("CANCELLED_BY_USER"));
        },
        [trigger](const std::string& message) {
            if (IGame* game = IGame::instance())
                game->showErrorPopup(
                    game->getText("FB_ERROR_POPUP_TITLE"), game->getText("FB_ERROR_POPUP_BODY"), nullptr, false);
            trigger->fail(rt::Value(message));
        });
    return trigger;
}

void SessionController::refreshBrimInfo(const std::vector<std::string>& grandoIds, std::function<void()> callback)
{
    std::vector<std::string> missing = getMissingStoredData(grandoIds);
    std::vector<std::string> batch;
    for (const auto& id : missing) {
        const bool queued = std::find(_grandwellCallQueue.begin(), _grandwellCallQueue.end(), id) != _grandwellCallQueue.end();
        const bool inBatch = std::find(batch.begin(), batch.end(), id) != batch.end();
        if (!id.empty() && !queued && !inBatch)
            batch.push_back(id);
    }
    if (batch.empty()) {
        if (callback)
            callback();
        return;
    }
    _grandwellCallQueue.insert(_grandwellCallQueue.end(), batch.begin(), batch.end());
    rt::Value ids = rt::Value::newArray();
    for (const auto& id : batch)
        ids.asArray()->push(id);
    std::weak_ptr<int> alive = _alive;
    auto done = [this, alive, batch, callback] {
        if (alive.expired())
            return;
        // Each batch takes out its own ids, answered or not: an id without a record may be asked
        // for again, and another batch in flight keeps its own.
        for (const auto& id : batch)
            std::erase(_grandwellCallQueue, id);
        if (callback)
            callback();
    };
    if (!brim::Brim::environment()) {
        Logger::warn("SessionController.refreshBrimInfo", "the platform library is not configured");
        done();
        return;
    }
    brim::Brim::userService().getUsers(ids, false)->onResult([this, alive, done](const auto& result) {
        if (!alive.expired() && result.isRight())
            onMissingBrimInfoCollected(result.right());
        done();
    });
}

void SessionController::onMissingBrimInfoCollected(const std::vector<std::shared_ptr<brim::BrimUser>>& users)
{
    for (const auto& record : users) {
        if (!record)
            continue;
        storeBrimData(record);
        std::erase(_grandwellCallQueue, record->id());
    }
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (!session || !session->getPvpStatusArray())
        return;
    for (const auto& status : *session->getPvpStatusArray()) {
        if (!status || !status->getOpponentBrimId())
            continue;
        if (auto record = getStoredData(*status->getOpponentBrimId()))
            status->setBrimInfo(record);
    }
}

void SessionController::storeBrimData(const std::shared_ptr<brim::BrimUser>& value)
{
    if (auto session = sessionProxy())
        session->setBrimData(value);
}

std::shared_ptr<brim::BrimUser> SessionController::getStoredData(const std::string& userId) const
{
    auto session = sessionProxy();
    return session ? session->getBrimData(userId) : nullptr;
}

std::vector<std::string> SessionController::getMissingStoredData(const std::vector<std::string>& grandoIds) const
{
    auto session = sessionProxy();
    if (!session)
        return grandoIds;
    auto missing = session->getMissingBrimDataId(std::make_shared<std::vector<std::string>>(grandoIds));
    return missing ? *missing : std::vector<std::string>();
}

std::string SessionController::getGrandoPictureUrl(const std::string& grandoId)
{
    auto known = grandoPictureUrls.find(grandoId);
    if (known != grandoPictureUrls.end())
        return known->second;
    if (grandoId.empty())
        return {};
    auto session = sessionProxy();
    if (session) {
        std::optional<std::string> url = session->getPicUrl(grandoId);
        if (url && !url->empty())
            return *url;
    }
    if (auto record = getStoredData(grandoId)) {
        if (record->profile() && record->profile()->pictureURL())
            return *record->profile()->pictureURL();
        return {};
    }
    if (session)
        refreshBrimInfo(std::vector<std::string> {grandoId}, nullptr);
    return {};
}

void SessionController::refreshBrimInfo(const rt::Value& grandoIds, Callback callback)
{
    std::vector<std::string> ids;
    if (grandoIds.isArray()) {
        for (const auto& id : grandoIds.asArray()->items) {
            if (!id.isNullish())
                ids.push_back(id.toString());
        }
    }
    refreshBrimInfo(ids, std::move(callback));
}

namespace {

// A friend of the friends array as the screens read it.
rt::Value friendValue(const FacebookFriend& f)
{
    return rt::Value::object({{"id", f.id}, {"firstName", f.firstName}, {"lastName", f.lastName},
        {"pictureUrl", textOrNull(f.pictureUrl)}, {"isPlaying", f.isPlaying},
        {"isPlayingAgainstUser", f.isPlayingAgainstUser}, {"isWaitingForHisTurn", f.isWaitingForHisTurn},
        {"isVip", f.isVip}, {"opponentId", textOrNull(f.opponentId)}, {"opponentBrimId", textOrNull(f.opponentBrimId)}});
}

// The challenge with a friend, marked as one with a friend; null when there is none.
std::shared_ptr<PvPStatus> challengeWithFriend(const std::string& facebookId)
{
    PvPController* pvp = PvPController::instance();
    std::shared_ptr<PvPStatus> status = pvp ? pvp->getPvPStatusFromFacebookId(facebookId) : nullptr;
    if (status)
        status->setIsFriend();
    return status;
}

void markChallenge(rt::Value& entry, const PvPStatus* status)
{
    FacebookFriend f;
    f.fillWithPvpStatusData(status);
    entry.set("isPlayingAgainstUser", f.isPlayingAgainstUser);
    if (status) {
        entry.set("opponentId", textOrNull(f.opponentId));
        entry.set("opponentBrimId", textOrNull(f.opponentBrimId));
        entry.set("isWaitingForHisTurn", f.isWaitingForHisTurn);
        entry.set("isVip", f.isVip);
    }
}

const std::shared_ptr<IScreenManager>& screens()
{
    static const std::shared_ptr<IScreenManager> none;
    IGame* game = IGame::instance();
    return game ? game->screenManager() : none;
}

} // namespace

bool SessionController::isLoggedInWithFacebook() const
{
    std::shared_ptr<brim::BrimMe> me = currentMe();
    if (!me || !me->profile())
        return false;
    std::optional<std::string> facebookId = me->profile()->facebookID();
    if (!facebookId || facebookId->empty())
        return false;
    const auto& facebook = brim::Brim::anes().facebook();
    return facebook && facebook->isLogIn();
}

void SessionController::fetchDisplayedFriends(bool forceRefresh)
{
    displayedFriendsFetches.push_back(forceRefresh);
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (forceRefresh && session)
        session->setDisplayedFriends(rt::Value::null());
    if (!session || !session->getUser() || !session->getFriendsArray().isArray())
        return;
    if (!session->getDisplayedFriends().isNullish() && !needRefetchDisplayedFriends)
        return;
    if (GameConstants::randomVersion == 0)
        return;
    needRefetchDisplayedFriends = false;
    rt::Value candidates = rt::Value::newArray();
    for (const auto& entry : session->getFriendsArray().asArray()->items) {
        if (entry.isObject() && entry.get("isPlaying").toBoolean() && !entry.get("isPlayingAgainstUser").toBoolean())
            candidates.asArray()->push(entry.get("id"));
    }
    ServerCallManager* calls = serverCallManager();
    if (!calls) {
        onDisplayedFriendsFetchError();
        return;
    }
    std::weak_ptr<int> alive = _alive;
    calls->getDisplayedFriends(
        session->getUser()->getUserId(), candidates,
        [this, alive](const rt::Value& body) {
            if (!alive.expired())
                onDisplayedFriendsFetched(body);
        },
        [this, alive](const rt::Value&) {
            if (!alive.expired())
                onDisplayedFriendsFetchError();
        });
}

void SessionController::onDisplayedFriendsFetched(const rt::Value& body)
{
    rt::Value result;
    try {
        result = ReplyDecoder::decode(body);
    } catch (const std::exception&) {
        Logger::error("Displayed Friends", "Wrong data sent");
    }
    if (result.isNullish() || (result.isBoolean() && !result.toBoolean())) {
        onDisplayedFriendsFetchError();
        Logger::error("Displayed Friends", "no body");
        return;
    }
    if (result.isObject() && result.hasOwn("error")) {
        onDisplayedFriendsFetchError();
        Logger::error("Displayed Friends", result.get("error").toString());
        return;
    }
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (result.isObject() && result.get("display").isArray() && session) {
        session->setDisplayedFriends(result.get("display"));
        if (const auto& screen = screens())
            screen->refreshDisplayedFriends(session->getDisplayedFriends());
        return;
    }
    onDisplayedFriendsFetchError();
    Logger::error("Displayed Friends", "no body");
}

void SessionController::onDisplayedFriendsFetchError()
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (session)
        session->setDisplayedFriends(rt::Value::array({"bestMatch", "bestMatch", "bestMatch"}));
    needRefetchDisplayedFriends = true;
    if (const auto& screen = screens())
        screen->refreshDisplayedFriends(session ? session->getDisplayedFriends() : rt::Value::null());
}

void SessionController::refreshFriendArray()
{
    IGame* game = IGame::instance();
    try {
        if (!game || !game->facebookInterface())
            throw std::runtime_error("no social network");
        std::weak_ptr<int> alive = _alive;
        game->facebookInterface()->getFriends([this, alive](const rt::Value& response) {
            if (!alive.expired())
                fillInFriendsArrayNoError(response);
        });
    } catch (const std::exception&) {
        onDisplayedFriendsFetchError();
        Logger::warn("Facebook Error", "Cannot load facebook friends");
    }
}

void SessionController::fillInFriendsArrayNoError(const rt::Value& response)
{
    try {
        fillInFriendsArray(response);
    } catch (const std::exception&) {
        onDisplayedFriendsFetchError();
        Logger::error("Facebook Error", "Cannot load facebook friends");
    }
}

void SessionController::fillInFriendsArray(const rt::Value& response)
{
    if (response.isNullish() || (response.isBoolean() && !response.toBoolean()) || !response.isObject()
        || response.hasOwn("error") || !response.hasOwn("data"))
        throw std::runtime_error("FacebookError");
    std::shared_ptr<SessionProxy> session = sessionProxy();
    std::vector<FacebookFriend> lettered;
    std::vector<FacebookFriend> others;
    rt::Value list = response.get("data");
    const std::size_t count = list.isArray() ? list.asArray()->length() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        FacebookFriend f;
        f.fillWithFbData(list.at(i));
        std::shared_ptr<PvPStatus> status = challengeWithFriend(f.id);
        f.fillWithPvpStatusData(status.get());
        (f.startWithEnglishLetter() ? lettered : others).push_back(std::move(f));
    }
    // Those that start with a Latin capital, by first name in character-code order (stable: equal
    // names keep the reply's order); the others after them as the social network sent them.
    // Sorted through pointers: a friend record is too big to move about at every step.
    std::vector<const FacebookFriend*> order;
    order.reserve(lettered.size());
    for (const auto& f : lettered)
        order.push_back(&f);
    std::stable_sort(order.begin(), order.end(),
        [](const FacebookFriend* a, const FacebookFriend* b) { return a->firstName < b->firstName; });
    rt::Value friends = rt::Value::newArray();
    for (const FacebookFriend* f : order)
        friends.asArray()->push(friendValue(*f));
    for (const auto& f : others)
        friends.asArray()->push(friendValue(f));
    if (session)
        session->setFriendsArray(friends);
    if (const auto& screen = screens())
        screen->refreshFriendsList(friends);
    fetchDisplayedFriends(false);
}

void SessionController::refreshFacebookFriendInfo()
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (!session || !session->getFriendsArray().isArray())
        return;
    rt::Value friends = session->getFriendsArray();
    for (auto& entry : friends.asArray()->items) {
        if (!entry.isObject())
            continue;
        std::shared_ptr<PvPStatus> status = challengeWithFriend(entry.get("id").toString());
        markChallenge(entry, status.get());
    }
}

bool SessionController::checkIfOpponentIdIsAFriend(const std::string& opponentFuid) const
{
    if (opponentFuid.empty())
        return false;
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (!session || !session->getFriendsArray().isArray())
        return false;
    for (const auto& entry : session->getFriendsArray().asArray()->items) {
        if (entry.isObject() && entry.get("id").toString() == opponentFuid)
            return true;
    }
    return false;
}

void SessionController::showFriendList()
{
    if (!isLoggedInWithFacebook())
        return;
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !game->facebookInterface())
        return;
    game->screenManager()->showFriendListScreen();
    game->screenManager()->showLoadingScreen();
    std::weak_ptr<int> alive = _alive;
    game->facebookInterface()->getFriends([this, alive](const rt::Value& response) {
        if (!alive.expired())
            onFriendsDataReceived(response);
    });
}

void SessionController::showSocialFeaturesFriendList(FriendsCallback callback, Callback closeCallback)
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    game->screenManager()->showSocialFeaturesFriendListScreen();
    fetchDataForSelectMultipleFacebookFriends(std::move(callback), std::move(closeCallback));
}

void SessionController::fetchDataForSelectMultipleFacebookFriends(FriendsCallback callback, Callback closeCallback)
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !game->facebookInterface())
        return;
    game->screenManager()->showLoadingScreen();
    std::weak_ptr<int> alive = _alive;
    game->facebookInterface()->getFriends([this, alive, callback, closeCallback](const rt::Value& response) {
        if (!alive.expired())
            onFriendsDataReceived(response, callback, closeCallback);
    });
}

void SessionController::onFriendsDataReceived(
    const rt::Value& response, FriendsCallback selectionCallback, Callback closeCallback)
{
    IGame* game = IGame::instance();
    try {
        Logger::info("Friend data received");
        if (const auto& screen = screens())
            screen->removeLoadingScreen();
        fillInFriendsArray(response);
    } catch (const std::exception& error) {
        Logger::error("Facebook Error", error.what());
        if (game)
            game->showErrorPopup(game->getText("FB_ERROR_POPUP_TITLE"), game->getText("FB_ERROR_POPUP_BODY"), nullptr, false);
    }
    if (const auto& screen = screens())
        screen->updateFriendsList(getFriends(), std::move(selectionCallback), std::move(closeCallback));
}

rt::Value SessionController::getFriends() const
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    return session ? session->getFriendsArray() : rt::Value::null();
}

void SessionController::askConfirmationForLogout()
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    std::weak_ptr<int> alive = _alive;
    game->screenManager()->showTwoButtonPopup(game->getText("LOG_OUT_POPUP_TITLE"), game->getText("LOG_OUT_POPUP_BODY"),
        [this, alive] {
            if (!alive.expired())
                logout();
        },
        [] {
            IGame* current = IGame::instance();
            if (current && current->screenManager())
                current->screenManager()->removePopup();
        });
}

void SessionController::logout()
{
    if (IGame* game = IGame::instance())
        game->logout();
}

} // namespace brimble
