/*
 * Starts, refreshes and ends the player's session. A start waits for the platform library's client
 * data, from the startup loader's early reply or from a request of its own, then loads the game's
 * user data, checks it and tells listeners through `_sessionStarted`. `_sessionLastRefresh` links
 * starts and refreshes: it is 0 until a start succeeds and again after logging out, and otherwise
 * holds the time that limits refreshes. Replies can arrive late, so callbacks that use the
 * controller test the weak `_alive` first. The remaining methods build authentication fields,
 * report daily statistics and pass the logout on.
 */
#include "logic/controller/SessionController.h"
#include "logic/controller/SessionLookups.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/IDeviceIdProvider.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IPushNotificationManager.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/IStartupLoader.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "logic/HeaderFeed.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/PvPController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/loop/Loop.h"

#include <algorithm>

namespace brimble {

namespace session {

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

void logGameEvent(const std::string& name, const rt::Value& properties)
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

// Whole seconds since 1970.
std::int64_t nowSeconds()
{
    // The clock counts milliseconds and the division drops the fraction: 1700000000999 becomes
    // 1700000000.
    return static_cast<std::int64_t>(rt::now() / 1000);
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
    // A missing text becomes an explicit null value, so the key it is set under is still sent.
    return text ? rt::Value(*text) : rt::Value::null();
}

void initBestMatchesClock(std::int64_t date)
{
    HeaderFeed::bestMatchesReset().dispatch(date);
}

} // namespace session

using namespace session;

namespace {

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
    // Reached when there is no notification manager or it holds no token yet.
    return game->deviceToken();
}

} // namespace

SessionController::SessionController()
{
    subscribe();
}

// Called by the constructor and again by each start and refresh, so the listeners are added as
// soon as the library is configured. The flag keeps them from being added twice, which would run
// each handler twice per signal.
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

// Calls held by the controller itself take precedence over the game's. The pointer is borrowed and
// may be null when there is neither.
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
    // Back to "no start yet": until the next start succeeds, an unforced refresh answers null at
    // once, and a forced one by a signed-in player turns into a start.
    _sessionLastRefresh = 0;
}

FuturePtr<rt::Value> SessionController::startSession()
{
    ++_sessionStarts;
    subscribe();
    logGameEvent(isCurrentUserDummy() ? "Session Start User Logged In Anonymous" : "Session Start User Logged In");
    auto clientReady = TriggerFuture<rt::Value>::create();
    // Shared with the loader's callback, which may run during the registration below or after this
    // function has returned. Only a usable reply sets it, so a null reply or one with `error`
    // leaves the way open for the own request.
    auto taken = std::make_shared<bool>(false);
    IStartupLoader& loader = IStartupLoader::current();
    loader.onGrandwellInit([clientReady, taken](const rt::Value& reply) {
        // A refused early reply holds no data: the session's own init decides.
        if (*taken || reply.isNullish() || (reply.isReferenceType() && reply.hasOwn("error")))
            return;
        *taken = true;
        // The early reply goes through the library's own success handler, as the reply to its own
        // request would. If that returns nothing, the raw reply is passed on instead.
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
    auto future = clientReady->onSuccess([](const rt::Value&) { Logger::info("ClientInit.SUCCESS"); })
                      ->chain([this, alive](const rt::Value&) -> FuturePtr<rt::Value> {
                          // The controller may be destroyed while the client data is on its way.
                          // Failing here skips the later steps, and the error handler below then
                          // stays silent because it makes the same test.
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
        // Stamped before the dispatch: a listener that asks for an unforced refresh falls within
        // the interval and gets null, instead of loading the same data again.
        updateSessionLastRefresh();
        fetchFlickoryPendingGames();
        _sessionStarted->dispatch();
        refreshPlaylistDataForTryForFreeBadge();
    });
    future->onError([this, alive](const Failure& error) {
        if (!alive.expired())
            handleGenericError(error.toString());
    });
    // Kept so that `startAgain` can hand out this future while it is still open, rather than run a
    // second start beside it.
    _startInFlight = future;
    return future;
}

FuturePtr<rt::Value> SessionController::startAgain()
{
    if (_startInFlight && !_startInFlight->isComplete())
        return _startInFlight;
    ServerCallManager* calls = serverCallManager();
    if (!calls)
        return startSession();
    // While the start waits for a version answer (the check at launch failed), the check is asked
    // again: its answer sends the start that waited, or this one.
    std::weak_ptr<int> alive = _alive;
    return calls->versionAnswer()->chain([this, alive](const rt::Value&) -> FuturePtr<rt::Value> {
        if (alive.expired())
            return Future<rt::Value>::failed(rt::Value("SESSION_GONE"));
        // Tested again because the wait for the version answer leaves time for another start. When
        // two callers wait for the same answer, the first one starts the session and the second
        // gets that start's future if it is still open.
        if (_startInFlight && !_startInFlight->isComplete())
            return _startInFlight;
        return startSession();
    });
}

// Turns a reply into the outcome of a start or refresh. The data is processed first, even when
// incomplete, because the report and popup for a bad payload come from that step. A reply with
// `user` but no `pvp` therefore still gets processed and then fails.
FuturePtr<rt::Value> SessionController::payloadOutcome(const rt::Value& data)
{
    rt::Value processed = processBrimbleUserData(data);
    if (!data.isReferenceType() || !data.hasOwn("user") || !data.hasOwn("pvp"))
        return Future<rt::Value>::failed(rt::Value(PAYLOAD_INCOMPLETE_ERROR));
    return Future<rt::Value>::completed(processed);
}

FuturePtr<rt::Value> SessionController::refreshSession(bool force)
{
    // Recorded before any early return, so calls that end up loading nothing are listed too.
    refreshes.push_back(force);
    subscribe();
    const double elapsed = rt::getTimer();
    // Asked for by a signed-in player (pull-to-refresh) while no start has succeeded, the refresh is
    // the start again: an empty answer would leave the list waiting for data that nothing brings.
    const bool signedIn = currentMe() || !getServerToken().value_or(std::string()).empty();
    if (!(_sessionLastRefresh > 0) && force && signedIn)
        return startAgain();
    // Without an earlier start there is nothing to refresh, even when forced. Otherwise only an
    // unforced call inside the interval is dropped; one that comes exactly an interval after the
    // last refresh goes through, since the comparison is strict.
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
    // Does less than a start: the deep links, the best matches and the badge count are left alone.
    // The time is again stamped before listeners are told.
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
    // A model of another type arrives here as null, because the listener casts it dynamically. A
    // player without VIP data sends nothing, so the header keeps what it was last told.
    if (!me || !me->vip() || !me->vip()->endDate())
        return;
    const std::string& endDate = *me->vip()->endDate();
    char* end = nullptr;
    long long parsed = std::strtoll(endDate.c_str(), &end, 10);
    // `end` stays at the beginning only when no number could be read, as for an empty text or
    // "abc". Testing the result for 0 would not do, as "0" is a valid number.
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
    // The user is looked up when the refresh succeeds, not when it is asked for, so the count
    // belongs to the player of that moment. The callback does not touch the controller and so
    // needs no `_alive` test.
    shop->refreshHomePageIfNecessary(false)->onSuccess([] {
        if (auto user = currentUser())
            HeaderFeed::notTriedCount().dispatch(static_cast<int>(user->numberPlaylistNotTried()));
    });
}

// A player counts as anonymous without any e-mail address, confirmed or pending. The pending ones
// are asked first: an account with no address but one awaiting confirmation gives false. A missing
// account gives true.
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

// Fills in what the server is told about the device and the build. A value that cannot hold fields
// is replaced by a new object, so callers may pass null. Use the returned value, as the parameter
// is taken by value.
rt::Value SessionController::addsGenericAttributesForAuthentication(rt::Value postData)
{
    if (!postData.isReferenceType())
        postData = rt::Value::newObject();
    IGame* game = IGame::instance();
    if (game && game->deviceIdProvider() && (DeviceUtil::isiOS() || DeviceUtil::isAndroid()))
        postData.set("deviceId", textOrNull(game->deviceIdProvider()->getID()));
    postData.set("deviceType", game ? game->getDeviceType() : std::string());
    // The token and its kind are sent together or not at all; an empty token counts as none.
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

// Writes into the caller's object. The end date goes out as the text the library holds, unparsed,
// and the key is left out when there is none.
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
    // Leaving before the timestamp is touched keeps the day's report open: a later call can still
    // send it once the matches are loaded.
    if (!session || !user || !session->getPvpStatusArray())
        return;
    const std::int64_t now = nowSeconds();
    // A rolling 24 hours, not a calendar day: after a report at 1000000 the next is possible from
    // 1086400 on.
    if (static_cast<std::int64_t>(user->getLastDailyTrackingTimestamp()) + 86400 > now)
        return;
    Logger::info("Doing daily tracking");
    // Stamped and stored before the events are logged, so a restart soon afterwards does not
    // report the same day again.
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
            // Matches without messages stay out of the volume but still count in the list's size.
            // With sent/received of 3/0, 2/4 and 0/0 the volume is 2, sent 5, received 4, the
            // balance 1 and `opponentUnanswered` 1.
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
        // Multiplied before the integer division, which would otherwise give 0 for any share below
        // one: 2 of 3 matches give 200 / 3 = 66. With an empty list the property is left out, as
        // there is nothing to divide by.
        if (!list.empty())
            properties.set("conversationPercent", volume * 100 / static_cast<int>(list.size()));
        properties.set("messageSent", sent);
        properties.set("messageReceived", received);
        properties.set("messageBalance", sent - received);
        properties.set("userUnansweredCount", userUnanswered);
        properties.set("opponentUnansweredCount", opponentUnanswered);
        // These shares are taken of the conversations, not of all matches: 1 unanswered out of 2
        // gives 50. Without a conversation they are left out, which also avoids dividing by 0.
        if (volume >= 1) {
            properties.set("userUnansweredPercent", userUnanswered * 100 / volume);
            properties.set("opponentUnansweredPrecent", opponentUnanswered * 100 / volume);
        }
    }
    logGameEvent("Daily Stats " + kind, properties);
    // The same properties go out a second time under the gender's name, so one report makes two
    // events when the gender is known.
    if (!user->getGender().empty())
        logGameEvent("Daily Stats " + user->getGender(), properties);
}

void SessionController::askConfirmationForLogout()
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    std::weak_ptr<int> alive = _alive;
    game->screenManager()->showTwoButtonPopup(
        game->getText("LOG_OUT_POPUP_TITLE"), game->getText("LOG_OUT_POPUP_BODY"),
        [this, alive] {
            if (!alive.expired())
                logout();
        },
        [] {
            // Looked up again when the button is pressed, since the game that opened the popup may
            // be gone by then.
            IGame* current = IGame::instance();
            if (current && current->screenManager())
                current->screenManager()->removePopup();
        });
}

// Only passes the request on. What the controller remembers of the player is cleared in
// `onLoggingOut`, when the login service signals it.
void SessionController::logout()
{
    if (IGame* game = IGame::instance())
        game->logout();
}

} // namespace brimble
