/*
 * Decides what is shown when a challenge ends and holds the conditions and server requests that
 * interstitials depend on. The playlist interstitial of the active challenge comes first, then the
 * entry chosen by the InterstitialManager; if neither can be shown, the flow is released so that
 * the game goes on. The conditions read the game, session and user afresh at each call and fall
 * back to a plain answer when one of them is missing. The requests hand their parsed reply to a
 * callback, and the position in the advertised list is kept in the manager between calls.
 */
#include "logic/controller/InterstitialController.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/ChatStatus.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShopController.h"
#include "logic/interstitials/Interstitial.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"
#include "logic/vo/UserConfig.h"
#include "runtime/json/JSON.h"

#include <algorithm>

namespace brimble {

namespace {

IGame* game()
{
    return IGame::instance();
}

std::shared_ptr<PvPStatus> activePvp()
{
    PvPController* pvp = PvPController::instance();
    return pvp ? pvp->getActivePvpStatus() : nullptr;
}

std::string userId()
{
    IGame* g = game();
    return g ? g->getUserId() : std::string();
}

ServerCallManager* server()
{
    IGame* g = game();
    return g ? g->serverCallManager().get() : nullptr;
}

std::shared_ptr<UserConfig> userConfig()
{
    IGame* g = game();
    return g && g->session() ? g->session()->getUserConfig() : nullptr;
}

// Gives the ids as one text, so that 12 and 7 become "12,7". The text is stored on the user and
// compared later, so a different order of the same ids counts as a change. Anything but an array
// gives an empty text.
std::string joinIds(const rt::Value& ids)
{
    std::string joined;
    if (!ids.isArray())
        return joined;
    // A flag is used and not a test for an empty result, so that an empty first id still gets its
    // comma.
    bool first = true;
    for (const rt::Value& id : ids.asArray()->items) {
        if (!first)
            joined += ',';
        joined += id.toString();
        first = false;
    }
    return joined;
}

} // namespace

// The three members exist from the start with null values, until registerPlaylist fills them.
InterstitialController::InterstitialController()
    : _playlistInfo(rt::Value::object({{"name", nullptr}, {"picUrl", nullptr}, {"numberOfStars", nullptr}}))
{
}

void InterstitialController::onVipStatusChange()
{
    ++vipStatusChanges;
    InterstitialManager* manager = InterstitialManager::instance();
    if (!manager)
        return;
    // The entries already received are run through the manager again, because the VIP state takes
    // part in choosing them. A premium game counts as VIP whatever the user's own state.
    IGame* g = game();
    manager->updateInterstitialsFromBackend(
        manager->backEndInterstitials(), (g && g->isCurrentUserVip()) || GameConstants::isPremium);
}

// Null has two causes: no active challenge or quiz, which is logged as an error, or a quiz that
// simply has no interstitial. showInterstitial treats both alike and moves on to the manager's
// entry.
std::shared_ptr<PlaylistInterstitial> InterstitialController::getPlaylistInterstitial()
{
    auto pvp = activePvp();
    if (!pvp || !pvp->getQuiz()) {
        Logger::error("InterstitialController::getPlaylistInterstitial: Unable to load find activePvpStatus/quiz to "
                      "load interstitial");
        return nullptr;
    }
    return pvp->getQuiz()->getInterstitial();
}

// Tells the challenge flow that the interstitial is over, through the quiz controller when there
// is one and otherwise by dispatching the closing signal directly. Each path of showInterstitial
// that leaves no screen open must end here.
void InterstitialController::releaseFlow()
{
    IGame* g = game();
    if (g && g->quizController())
        g->quizController()->closeInterstitial(false);
    else
        QuizController::userHasClosedInterstitial().dispatch();
}

void InterstitialController::showInterstitial()
{
    // Counts the calls, including those that end without a screen.
    ++interstitialsShown;
    IGame* g = game();
    const std::shared_ptr<IScreenManager>& screens = g ? g->screenManager() : nullptr;
    if (auto sponsored = getPlaylistInterstitial()) {
        // A screen that is not built would leave the challenge flow waiting for a close that never
        // comes: the flow goes on at once instead.
        if (!screens || !screens->showPlaylistInterstitial(sponsored)) {
            Logger::error("InterstitialController.showInterstitial", "the playlist interstitial's screen is not built");
            releaseFlow();
            return;
        }
        // The challenge and its quiz can be used without a check here, because
        // getPlaylistInterstitial has just found both in order to return something.
        auto pvp = activePvp();
        Logger::info("Displaying interstitial for playlist: " + pvp->getQuiz()->getPlaylistName().value_or(""));
        const std::string ref = sponsored->getRef().value_or("");
        if (g)
            g->logEvent("Show Playlist Interstitial Screen", rt::Value::object({{"ref", ref}, {"status", "sent"}}));
        logFeaturedPlaylistEvent(ref, std::string(PlaylistInterstitial::INTERSTITIAL_VIEW_TRACKING_TYPE));
        return;
    }
    InterstitialManager* manager = InterstitialManager::instance();
    std::shared_ptr<Interstitial> entry = manager ? manager->getInterstitialToDisplay() : nullptr;
    if (entry) {
        Logger::info("[InterstitialController.showInterstitial] Displaying interstitial: " + entry->id());
        // As with the playlist screen, a screen that could not be shown must release the flow,
        // since nobody would be there to close it.
        if (!screens || !screens->showInterstitial(entry)) {
            Logger::error("InterstitialController.showInterstitial", "the screen of " + entry->id() + " is not built");
            releaseFlow();
            return;
        }
        const std::string& id = entry->id();
        // These three ids get no display event from here; the others are logged with the id as
        // part of the event's name.
        if (id != "buyPlaylist" && id != "getNatterly" && id != "buyTriedNewPlaylist" && g)
            g->logEvent("Display Interstitial " + id, rt::Value::null());
        return;
    }
    Logger::info("[InterstitialController.showInterstitial] No interstitial to display, going back to menu");
    if (g)
        g->logEvent("No interstitial at the end of a challenge", rt::Value::null());
    releaseFlow();
}

void InterstitialController::logFeaturedPlaylistEvent(const std::string& ref, const std::string& type)
{
    if (ServerCallManager* s = server())
        s->logFeaturedPlaylistEvent(ref, type);
}

// True only during a challenge against a VIP opponent, when the user is not VIP, has sent no
// message yet, and chat is both open for this challenge and activated in the game.
bool InterstitialController::shouldSayThankYou()
{
    QuizController* quiz = QuizController::instance();
    if (!quiz || !quiz->pvpActive)
        return false;
    auto pvp = activePvp();
    IGame* g = game();
    if (!pvp || !pvp->getIsOpponentVip() || (g && g->isCurrentUserVip()) || pvp->getMessagesSentCount() != 0)
        return false;
    if (!pvp->getChatStatus() || pvp->getChatStatus()->getState() != "OK" || !GameConstants::isChatActivated)
        return false;
    // A user whose chat is filtered is not offered this against a random opponent; against a
    // chosen one it remains possible.
    auto user = g ? g->getUser() : nullptr;
    if (user && user->getIsChatFiltered() && pvp->getIsRandomEncounter())
        return false;
    // Both scores together must reach at least 4: 2 and 2 pass, 2 and 1 do not.
    return pvp->getGlobalOpponentScore() + pvp->getGlobalUserScore() > 3;
}

bool InterstitialController::userJustDidAPerfect()
{
    QuizController* quiz = QuizController::instance();
    // The shared quiz properties may be null, so they are tested before the count of correct
    // answers is read.
    return quiz && quiz->pvpActive && QuizController::propertiesOfGlobalInterestToBeUsedSparingly
        && QuizController::propertiesOfGlobalInterestToBeUsedSparingly->numberCorrectAnswers == 5;
}

// Adds up the scores of both sides over all of the session's challenges, not the number of
// entries: two entries at 2-1 and 0-3 give 6. Null entries are skipped, and without a session the
// result is 0.
std::int32_t InterstitialController::challengesCount()
{
    IGame* g = game();
    if (!g || !g->session() || !g->session()->getPvpStatusArray())
        return 0;
    std::int32_t count = 0;
    for (const auto& pvp : *g->session()->getPvpStatusArray())
        if (pvp)
            count += pvp->getGlobalOpponentScore() + pvp->getGlobalUserScore();
    return count;
}

std::int32_t InterstitialController::nonRandomPvpCount()
{
    IGame* g = game();
    if (!g || !g->session() || !g->session()->getPvpStatusArray())
        return 0;
    std::int32_t count = 0;
    for (const auto& pvp : *g->session()->getPvpStatusArray())
        if (pvp && !pvp->getIsRandomEncounter())
            ++count;
    return count;
}

// True when the configuration lists new playlists and their joined ids differ from the text
// getNewPlaylists last stored on the user. Without a user there is nothing to compare with, so a
// non-empty list is enough.
bool InterstitialController::userCanSeeNewPlaylists()
{
    auto config = userConfig();
    if (!config)
        return false;
    const rt::Value& ids = config->getNewPlaylistsIds();
    if (!ids.isArray() || ids.asArray()->items.empty())
        return false;
    IGame* g = game();
    auto user = g ? g->getUser() : nullptr;
    const std::string joined = joinIds(ids);
    return !user || joined != user->getLastSeenNewReleaseIds().value_or("");
}

// Compares the user's cash with the cheapest playlist not yet owned. With 200 in cash and prices
// of 300 and 150 the answer is yes; if the one at 150 is already owned, it is no.
bool InterstitialController::userCanAffordAPlaylist()
{
    IGame* g = game();
    auto user = g ? g->getUser() : nullptr;
    if (!user)
        return false;
    // The start value doubles as the sign that no playlist lowered it, which is tested after the
    // loop.
    std::int32_t lowest = 100000;
    if (g->offers()) {
        for (const auto& [id, genre] : g->offers()->getAllGenreList()) {
            if (!genre)
                continue;
            // Ownership is matched by object identity and not by id, so the user's list and the
            // offers must refer to the same genre objects.
            const auto& owned = user->getGenres();
            if (owned && std::find(owned->begin(), owned->end(), genre) != owned->end())
                continue;
            lowest = std::min(lowest, genre->getPrice());
        }
    }
    // With no offers, or with all of them owned, 249 is taken as the price to compare with.
    if (lowest == 100000)
        lowest = 249;
    return user->cash() >= lowest;
}

// The level passed is stored under numberOfStars, and the previous entry is replaced as a whole.
void InterstitialController::registerPlaylist(
    const std::string& genreName, const std::string& picUrl, std::int32_t levelPassed)
{
    _playlistInfo = rt::Value::object({{"name", genreName}, {"picUrl", picUrl}, {"numberOfStars", levelPassed}});
}

void InterstitialController::storeStarInterstitialInfo(std::int32_t numberOfStars)
{
    // The registered playlist is cleared before the user is looked up, so it is gone even when
    // there is no user to mark.
    _playlistInfo = rt::Value::null();
    IGame* g = game();
    auto user = g ? g->getUser() : nullptr;
    if (!user)
        return;
    if (numberOfStars == 5)
        user->setHasSeenFiveStarInterstitial(true);
    if (numberOfStars == 4)
        user->setHasSeenFourStarInterstitial(true);
}

// A text is parsed as JSON and any other value is passed on as it is. An empty result means the
// text could not be parsed, which differs from a reply that is validly null; the title only labels
// the log line.
std::optional<rt::Value> InterstitialController::decode(const rt::Value& reply, const char* title)
{
    try {
        return reply.isString() ? rt::JSON::parse(reply.toString()) : reply;
    } catch (const std::exception&) {
        Logger::error(title, "Wrong data sent");
    }
    return std::nullopt;
}

void InterstitialController::getAdvertisedPlaylist(AdvertisedCallback callback)
{
    ServerCallManager* s = server();
    // Without a server the callback is not called at all, so a caller must not count on an answer.
    if (!s)
        return;
    s->getAdvertisedPlaylists(userId(), [this, callback = std::move(callback)](const rt::Value& reply) {
        const char* title = "Get Advertised Playlists";
        auto body = decode(reply, title);
        auto list = body ? AdvertisedPlaylist::listFromJson(*body, title) : std::nullopt;
        // A reply that cannot be read becomes an empty list, so the callback still hears of it,
        // with no playlist. The lambda holds this object by plain pointer, so the controller has
        // to be alive when the reply arrives.
        showAdvertisedPlaylist(list.value_or(std::vector<std::optional<AdvertisedPlaylist>> {}), callback);
    });
}

// Hands out the advertised playlists in turn, one per call. The callback gets an empty value when
// there is no manager, when the list is empty, or when the entry whose turn it is was itself
// empty.
void InterstitialController::showAdvertisedPlaylist(
    const std::vector<std::optional<AdvertisedPlaylist>>& list, const AdvertisedCallback& callback)
{
    InterstitialManager* manager = InterstitialManager::instance();
    std::optional<AdvertisedPlaylist> chosen;
    if (manager && !list.empty()) {
        const auto n = static_cast<std::int64_t>(list.size());
        const std::int64_t i = manager->getAdvertisedPlaylistIndex();
        // The remainder keeps a stored index valid when the list has become shorter. With 3
        // entries, index 2 picks the last one and stores 0; an index of 4 left from a longer list
        // picks entry 1 and stores 2.
        chosen = list[static_cast<std::size_t>(i % n)];
        manager->setAdvertisedPlaylistIndex(static_cast<std::int32_t>((i + 1) % n));
    }
    if (callback)
        callback(chosen);
}

void InterstitialController::getNewPlaylists(NewReleasesCallback callback)
{
    ServerCallManager* s = server();
    if (!s)
        return;
    s->getNewPlaylists(userId(), [callback = std::move(callback)](const rt::Value& reply) {
        const char* title = "Get New Playlists";
        auto body = decode(reply, title);
        auto list = body ? NewReleasePlaylist::listFromJson(*body, title) : std::nullopt;
        // As with the advertised playlists, an unreadable reply arrives as an empty list.
        if (callback)
            callback(list.value_or(std::vector<NewReleasePlaylist> {}));
    });
    // The ids are marked as seen as soon as the request is made, without waiting for the reply.
    // They must be joined in the same way as in userCanSeeNewPlaylists, or the comparison there
    // would never match.
    if (auto config = userConfig()) {
        IGame* g = game();
        if (auto user = g ? g->getUser() : nullptr)
            user->setLastSeenNewReleaseIds(joinIds(config->getNewPlaylistsIds()));
    }
}

// The result says whether a playlist was waiting to be tried, not whether its details were
// requested or have arrived.
bool InterstitialController::consumeTryForFreePlaylist(PlaylistCallback callback)
{
    auto playlist = ShopController::getPlaylistToTry();
    if (!playlist)
        return false;
    // Removed before the request goes out, so a second call finds nothing and the playlist is
    // tried only once; the local pointer still serves for the id below.
    ShopController::deletePlaylistToTry();
    if (ServerCallManager* s = server())
        s->getPlaylistInfo(userId(), playlist->getId().value_or(""), std::move(callback));
    return true;
}

void InterstitialController::updateOneTimeOffer(const std::string& offerType)
{
    ServerCallManager* s = server();
    if (!s)
        return;
    auto future = TriggerFuture<rt::Value>::create();
    // The server reports through a callback, which is turned into the future so that only a
    // successful update leads on to the session refresh.
    s->updateOneTimeOffer(userId(), offerType, ServerCallManager::futureToCallback(future));
    future->onSuccess([](const rt::Value&) {
        if (SessionController* session = SessionController::instance())
            session->refreshSession(true);
    });
}

void InterstitialController::showStandaloneVipInterstitial()
{
    Logger::warn("InterstitialController.showStandaloneVipInterstitial", "there is no standalone VIP screen");
}

} // namespace brimble
