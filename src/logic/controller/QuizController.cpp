/*
 * Starts challenge games and serves the screens around them, taking the player and the challenge
 * list from the session. The play methods differ in the opponent data and flags they hand to
 * startGame, which disposes the running machine before it builds the next one. Playlist offers,
 * pending challenges and power-up counts are worked out from the user and the session at call
 * time, while the featured playlist and the next challenge are cached in fields. Server replies
 * come back through onFeaturedPlaylist and onPowerUpUsed, which replace local state only when the
 * reply has the expected shape.
 */
#include "logic/controller/QuizController.h"

#include "brimsdk/anes/INetworkInfo.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/TrackingService.h"
#include "core/log/Logger.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConfig.h"
#include "core/util/DeviceUtil.h"
#include "logic/PowerUpError.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/ShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/vo/BandsInTownEventData.h"
#include "logic/vo/FacebookFriend.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Random.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {
const std::string TAG(QuizController::LOG_TAG);

// The session's user wins over the game's own. If there is a session but it holds no user, the
// result is null and the game's user is not tried, so callers test the result before using it.
std::shared_ptr<User> currentUser(IGame* game)
{
    if (game && game->session())
        return game->session()->getUser();
    return game ? game->getUser() : nullptr;
}

// The challenge list of the session, or an empty one without a session.
SessionProxy::PvPStatusList challengeList(IGame* game)
{
    if (!game || !game->session())
        return {};
    // Returned by value: callers loop over their own list of pointers, which stays intact even if
    // the session's list is replaced meanwhile.
    return *game->session()->getPvpStatusArray();
}

// An absent list becomes null and an empty one an empty array, so the request data keeps the two
// apart. Genres that are null or have no id are left out, which can make the array shorter than
// the list.
rt::Value genreArray(const std::optional<QuizController::GenreList>& genres)
{
    if (!genres)
        return rt::Value::null();
    rt::Value list = rt::Value::newArray();
    for (const auto& genre : *genres) {
        if (genre && genre->getId())
            list.asArray()->push(rt::Value(*genre->getId()));
    }
    return list;
}
} // namespace

// The signal is a function-local static, built on the first call and shared by the whole class. It
// does not depend on a controller existing, so listeners can be added before one is created and
// the signal outlives it. The other three signals below work the same way.
Signal<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>&
QuizController::userHasPickedAPlaylist()
{
    static Signal<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>> signal;
    return signal;
}

Signal<>& QuizController::userHasClosedInterstitial()
{
    static Signal<> signal;
    return signal;
}

Signal<bool>& QuizController::pausedGame()
{
    static Signal<bool> signal;
    return signal;
}

Signal<>& QuizController::quizResultsSent()
{
    static Signal<> signal;
    return signal;
}

QuizController::QuizController()
{
    propertiesOfGlobalInterestToBeUsedSparingly = std::make_shared<PropertiesOfGlobalInterestToBeUsedSparingly>();
}

// Only the current machine needs disposing here: the one in _replacedPvpStateMachine was already
// disposed by startGame when it was replaced.
QuizController::~QuizController()
{
    if (_pvpStateMachine)
        _pvpStateMachine->dispose();
}

// --- Start operations ---

void QuizController::startQuickGame(bool isFirstChallenge)
{
    // Set before the start, so that the flag is already on the user while the new machine is being
    // built.
    if (auto user = currentUser(_game))
        user->isFirstTimePlaying = isFirstChallenge;
    playChallengeWithRandomUser();
}

void QuizController::playChallengeWithRandomUser()
{
    // The second argument is forcePickAPlaylist. It is true here, while the starts by brimbleId
    // and by brimId pass false.
    startGame(rt::Value::object({{"random", 1}}), true);
}

void QuizController::playChallengeWithBrimbleId(const std::string& brimbleId)
{
    startGame(rt::Value::object({{"opponentId", brimbleId}}), false);
}

void QuizController::playAcceptedChallenge(const std::string& brimbleId)
{
    startGame(rt::Value::object({{"opponentId", brimbleId}}), false, true);
}

void QuizController::playChallengeWithBrimId(const std::string& brimId)
{
    startGame(rt::Value::object({{"opponentBrimId", brimId}}), false);
}

void QuizController::playChallengeWithFacebookId(
    const std::string& facebookId, const std::optional<std::string>& facebookName)
{
    // The name's key is added only for a name with text in it: id "f1" with an empty name gives
    // just {"opponentFuid":"f1"}, without a blank opponentFbName.
    rt::Value data = rt::Value::object({{"opponentFuid", facebookId}});
    if (facebookName && !facebookName->empty())
        data.set("opponentFbName", *facebookName);
    startGame(data, true);
}

void QuizController::playChallengeWithSuggestedFacebookFriend(const FacebookFriend& friendData)
{
    // suggestedFriend is 1 for a friend who already plays and 2 for one who does not. A missing
    // Facebook id is sent as an empty string, so the key is present either way.
    rt::Value data = rt::Value::object({{"opponentFuid", friendData.getFacebookId().value_or("")},
        {"opponentFbName", friendData.getFullName()}, {"suggestedFriend", friendData.getIsPlaying() ? 1 : 2}});
    startGame(data, true);
}

void QuizController::playChallengeWithLocalFriend(const ProfileDetails& opponent)
{
    rt::Value data = rt::Value::object({{"opponentId", opponent.getId().value_or("")},
        {"opponentBrimId", opponent.getBrimId().value_or("")}, {"iOSConnect", "youpi"}});
    startGame(data, true);
}

void QuizController::playChallengeWithUserName(const std::string& userName)
{
    startGame(rt::Value::object({{"opponentLogin", userName}}), true);
}

void QuizController::playChallengeWithEmail(const std::string& email)
{
    startGame(rt::Value::object({{"opponentEmail", email}}), true);
}

void QuizController::playChallengeWithBestMatch(
    const std::string& brimbleId, const std::optional<GenreList>& mutualPlaylists)
{
    // Without mutual playlists the forcedPlaylists key is missing altogether, whereas
    // playChallengeFromProfile keeps the key and sets it to null. The request data of the two
    // starts therefore differs even for the same opponent.
    rt::Value data = rt::Value::object({{"bestMatch", 1}, {"opponentId", brimbleId}});
    if (mutualPlaylists)
        data.set("forcedPlaylists", genreArray(mutualPlaylists));
    startGame(data, true);
}

void QuizController::playChallengeFromProfile(
    const std::string& brimbleId, const std::optional<GenreList>& mutualPlaylists)
{
    startGame(rt::Value::object(
                  {{"profile", 1}, {"opponentId", brimbleId}, {"forcedPlaylists", genreArray(mutualPlaylists)}}),
        true);
}

void QuizController::startGame(const rt::Value& opponentData, bool forcePickAPlaylist, bool offerAccepted)
{
    // The counter goes up with every start that has a user, whatever the opponent data and whether
    // or not the game is played to its end.
    if (auto user = currentUser(_game))
        user->incrementCountGamesPlayedWithSamePlaylists();
    pvpActive = true;
    // The replaced machine would otherwise still hear the class signals and act on the new game's
    // pick or closed interstitial.
    if (_pvpStateMachine)
        _pvpStateMachine->dispose();
    // The replaced machine may be the caller (the next-challenge path): it is kept until the
    // following start.
    _replacedPvpStateMachine = std::move(_pvpStateMachine);
    // The move above left _pvpStateMachine empty, so the old and the new machine are never both
    // live. On a third start, machine 2 is disposed and kept as the replaced one, and machine 1,
    // held since the second start, is let go.
    _pvpStateMachine = std::make_shared<PvpMachine>(opponentData, forcePickAPlaylist, offerAccepted);
    // A new object is made and the old one is not cleared: whoever still holds the previous game's
    // record keeps its values and cannot write into the new game's.
    propertiesOfGlobalInterestToBeUsedSparingly = std::make_shared<PropertiesOfGlobalInterestToBeUsedSparingly>();
    if (PvPController* pvp = PvPController::instance())
        pvp->disableDiscovery();
}

// --- Playlist offer ---

QuizController::GenreList QuizController::getShuffledPlaylists(const std::optional<GenreList>& forcedPlaylists)
{
    // Works on its own copy of the list, so the erasing below does not touch the genres the user
    // owns.
    GenreList candidates;
    if (auto user = currentUser(_game); user && user->getGenres())
        candidates = *user->getGenres();
    GenreList recent = shuffledGenres.value_or(GenreList {});
    // Strips the previous offer from its end while more than three candidates remain. With a to e
    // owned and a previous offer of a, d, e, it removes e, then d, and stops at three, so a may be
    // offered again. Genres are matched by pointer here, not by id.
    while (!recent.empty() && candidates.size() > 3) {
        auto last = recent.back();
        recent.pop_back();
        auto found = std::find(candidates.begin(), candidates.end(), last);
        if (found != candidates.end())
            candidates.erase(found);
    }
    // Runs after the loop above, so genres that are not activated still count towards its limit of
    // three. If one of three remaining candidates is inactive, two are offered. Removing null
    // entries here also lets the search below use each genre without a test.
    std::erase_if(candidates, [](const std::shared_ptr<Genre>& genre) { return !genre || !genre->isActivated(); });
    std::size_t count = std::min<std::size_t>(candidates.size(), 3);
    GenreList result;
    // The first candidate whose id is among the forced playlists leads the offer. It is erased
    // from the candidates so that it cannot be drawn twice, and it uses up one place: of three,
    // two are left for the draw. Forced playlists that the user does not own, or that are
    // inactive, have no effect.
    if (forcedPlaylists && !forcedPlaylists->empty()) {
        auto shared = std::find_if(candidates.begin(), candidates.end(), [&](const std::shared_ptr<Genre>& genre) {
            return std::any_of(forcedPlaylists->begin(), forcedPlaylists->end(),
                [&](const std::shared_ptr<Genre>& forced) { return forced && forced->getId() == genre->getId(); });
        });
        if (shared != candidates.end()) {
            result.push_back(*shared);
            candidates.erase(shared);
            if (count > 0)
                --count;
        }
    }
    for (std::size_t i = 0; i < count && !candidates.empty(); ++i) {
        // Draws without repetition, because each pick is erased. With 5 candidates a random value
        // of 0.5 gives floor(2.5), index 2. The clamp on the next line keeps the index inside the
        // list should the product ever reach the size.
        auto index = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(candidates.size())));
        index = std::min(index, candidates.size() - 1);
        result.push_back(candidates[index]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

void QuizController::shuffleGenres(const std::optional<GenreList>& forcedPlaylists, const std::optional<std::string>&)
{
    // Storing the result is what lets the next offer avoid this one; getShuffledPlaylists alone
    // leaves shuffledGenres as it was.
    shuffledGenres = getShuffledPlaylists(forcedPlaylists);
}

bool QuizController::userOwnPlaylist(std::string_view playlistId)
{
    // A static method has no _game, so the game comes from the global instance. A genre without an
    // id matches nothing, because an empty optional never equals a value.
    auto user = currentUser(IGame::instance());
    if (!user || !user->getGenres())
        return false;
    return std::any_of(user->getGenres()->begin(), user->getGenres()->end(),
        [&](const std::shared_ptr<Genre>& genre) { return genre && genre->getId() == playlistId; });
}

// --- Featured playlist ---

std::shared_ptr<FeaturedPlaylist> QuizController::getFeaturedPlaylist()
{
    // A playlist held by the shop as the one to try takes precedence over the fetched offer.
    if (auto toTry = ShopController::getPlaylistToTry())
        return toTry;
    // An offer whose type contains "free" anywhere is also handed to the shop as the playlist to
    // try, so this getter changes shared state when it is called.
    if (_featuredPlaylistToDisplay && _featuredPlaylistToDisplay->getType().find("free") != std::string::npos)
        ShopController::playlistToTry = _featuredPlaylistToDisplay;
    return _featuredPlaylistToDisplay;
}

QuizController::FuturePtr QuizController::fetchFeaturedPlaylist()
{
    std::string displayedRef;
    // The ref of the offer still on display goes along with the request, unless that offer has
    // expired. This must happen before the next lines: they drop the offer and reset the
    // timestamp, after which featuredPlaylistExpired would answer for the new request.
    if (_featuredPlaylistToDisplay && !featuredPlaylistExpired())
        displayedRef = _featuredPlaylistToDisplay->getRef().value_or("");
    _featuredPlaylistToDisplay = nullptr;
    lastFetchFeaturedPlaylistTS = rt::now();
    auto future = TriggerFuture<rt::Value>::create();
    // The handler is attached before the request goes out, so the offer is stored ahead of
    // handlers that callers add to the returned future.
    future->onSuccess([this](const rt::Value& response) { onFeaturedPlaylist(response); });
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->getFeaturedPlaylist(
            _game->getUserId(), displayedRef, ServerCallManager::futureToCallback(future));
    return future;
}

void QuizController::onFeaturedPlaylist(const rt::Value& response)
{
    // A reply without the key is only logged. After a fetch the field then stays null, since
    // fetchFeaturedPlaylist cleared it before asking.
    if (response.isObject() && response.hasOwn("featuredPlaylist"))
        _featuredPlaylistToDisplay = std::make_shared<FeaturedPlaylist>(response.get("featuredPlaylist"));
    else
        Logger::error("Featured Playlist Error", "No body");
}

bool QuizController::featuredPlaylistExpired() const
{
    // Both sides are milliseconds, and 3600000 of them make one hour. An offer exactly one hour
    // old is still valid; one millisecond more and it has expired. A timestamp of 0, as
    // expireFeaturedPlaylist sets it, is always long past.
    return rt::now() > lastFetchFeaturedPlaylistTS + FEATURED_PLAYLIST_EXPIRATION;
}

// --- Power-ups ---

QuizController::FuturePtr QuizController::usePowerUp(
    const std::optional<rt::Value>& context, const std::optional<std::string>& analyticsEvent)
{
    auto user = currentUser(_game);
    if (!user) {
        Logger::error("usePowerUp", "no user");
        return Future<rt::Value>::completed();
    }
    // Logged before the spending, so the count in the event is the one the player had beforehand,
    // and the event is also logged when there is nothing left to spend.
    if (analyticsEvent && _game)
        _game->logEvent(*analyticsEvent, rt::Value::object({{"count", user->powerups()}}));
    try {
        // Takes one from the local count at once, or throws PowerUpError when that is not
        // possible. In that case the shop pop-up opens, its future is returned and no request is
        // sent.
        user->usePowerUp();
    } catch (const PowerUpError&) {
        auto screens = _game ? _game->screenManager() : nullptr;
        return screens ? screens->showBuyPowerUpsPopUp() : Future<rt::Value>::completed();
    }
    rt::Value data = context && context->isObject() ? *context : rt::Value::newObject();
    data.set("userId", user->getUserId());
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->usePowerUp(data, [this](const rt::Value& body) { onPowerUpUsed(body); });
    // Already complete: callers go on without waiting for the server, and the count is corrected
    // later in onPowerUpUsed.
    return Future<rt::Value>::completed();
}

void QuizController::onPowerUpUsed(const rt::Value& body)
{
    // The body may be the raw text or an already parsed object. Text is parsed below, and text
    // that is not valid JSON becomes null, which then counts as a reply without a count.
    const std::string text = body.isString() ? body.toString() : rt::JSON::stringify(body);
    Logger::info("Power up left: " + text);
    rt::Value reply = body;
    if (body.isString()) {
        try {
            reply = rt::JSON::parse(text);
        } catch (const std::exception&) {
            reply = rt::Value::null();
        }
    }
    // A count of 4 is accepted. A missing field or a text is not a number, 2.5 differs from its
    // floor, and NaN is unequal even to itself, so these leave the local count alone.
    rt::Value count = reply.isObject() ? reply.get("powerup") : rt::Value::null();
    // An error reply reaches this handler too: without a whole count the local one stays.
    if (!count.isNumber() || count.toNumber() != std::floor(count.toNumber())) {
        Logger::warn(TAG, "The power-up reply carries no count; the local count stays");
        return;
    }
    if (auto user = currentUser(_game))
        user->setPowerups(count.toInt32());
}

std::int32_t QuizController::getUserPowerUpsCount() const
{
    auto user = currentUser(_game);
    if (!user) {
        Logger::error("getUserPowerUpsCount", "no user");
        return 0;
    }
    return user->powerups();
}

// --- Challenges ---

int QuizController::getPendingChallengeNumber() const
{
    // The challenge being played does not count as pending. While no challenge is active the id
    // stays empty and the comparison is skipped.
    std::optional<std::string> activeId;
    if (PvPController* pvp = PvPController::instance(); pvp && pvp->getActivePvpStatus())
        activeId = pvp->getActivePvpStatus()->getOpponentId();
    int count = 0;
    for (const auto& status : challengeList(_game)) {
        if (status && status->getIsUserTurn() && !status->hasBeenDeleted()
            && (!activeId || status->getOpponentId() != activeId))
            ++count;
    }
    return count;
}

std::shared_ptr<PvPStatus> QuizController::getNextPvpChallenge(
    const std::optional<std::string>& currentOpponentId, bool consumeCachedDatas)
{
    // A cached challenge is returned without a new search, and currentOpponentId matters only
    // while searching. The search takes the first match in list order.
    auto found = _nextChallenge;
    if (!found) {
        for (const auto& status : challengeList(_game)) {
            if (status && status->getIsUserTurn() && !status->hasBeenDeleted()
                && status->getOpponentId() != currentOpponentId) {
                found = status;
                break;
            }
        }
    }
    // Consuming clears the cache, so the next call searches again; otherwise the find is kept and
    // repeated calls give the same challenge.
    _nextChallenge = consumeCachedDatas ? nullptr : found;
    return found;
}

rt::Value QuizController::getQuizContextForChat() const
{
    PvPController* pvp = PvPController::instance();
    auto status = pvp ? pvp->getActivePvpStatus() : nullptr;
    if (!status || !status->getQuiz())
        return rt::Value::null();
    const auto& quiz = status->getQuiz();
    rt::Value scores = quiz->getScores();
    rt::Value state = quiz->getCurrentState() ? rt::Value(*quiz->getCurrentState()) : rt::Value::null();
    rt::Value name = quiz->getPlaylistName() ? rt::Value(*quiz->getPlaylistName()) : rt::Value::null();
    return rt::Value::object({{"quiz",
        rt::Value::object({{"state", state}, {"genreName", name}, {"senderScore", scores.get("user").toInt32()},
            {"opponentScore", scores.get("opponent").toInt32()}})}});
}

std::vector<std::shared_ptr<Song>> QuizController::getSongsForCurrentQuiz(const Quiz& quiz) const
{
    std::vector<std::shared_ptr<Song>> songs;
    for (const auto& question : quiz.getQuestions()) {
        if (question)
            songs.push_back(question->getAnswerSong());
    }
    return songs;
}

// --- Pause and interstitials ---

void QuizController::pauseGame()
{
    ++_pauses;
    pausedGame().dispatch(true);
}

void QuizController::resumeGame()
{
    ++_resumes;
    pausedGame().dispatch(false);
}

void QuizController::closeInterstitial(bool)
{
    userHasClosedInterstitial().dispatch();
}

void QuizController::releaseInterstitialWait()
{
    // Drops all listeners of the signal, not just one. A closeInterstitial that follows reaches
    // nobody until a listener is added again.
    userHasClosedInterstitial().removeAll();
}

// --- Tracking ---

void QuizController::trackStartLoadingQuiz()
{
    Logger::info(TAG, "Start loading quiz");
    _quizLoadingStartTime = rt::getTimer();
    if (_game)
        _game->logStartTimedEvent("Loading Quiz");
}

void QuizController::trackFinishLoadingQuiz()
{
    // The timer counts milliseconds: a start at 0 and an end at 1500 give 1.5 seconds. The start
    // time is NaN until trackStartLoadingQuiz has run, and the result is then NaN as well.
    const double seconds = (rt::getTimer() - _quizLoadingStartTime) / 1000;
    Logger::info(TAG, "Quiz loaded in " + rt::Value(seconds).toString() + "s");
    // Reported as false when there is no game or no network information.
    const bool wifi = _game && _game->networkInfo() && _game->networkInfo()->isOnWifi();
    try {
        // The profile's location, null when it has none; "?" without a profile.
        rt::Value location("?");
        if (auto me = brim::Brim::me(); me && me->profile()) {
            const auto& known = me->profile()->location();
            location = known ? rt::Value(*known) : rt::Value::null();
        }
        // A device that is neither iOS nor Android is reported as "Facebook".
        const char* platform = DeviceUtil::isiOS() ? "iOS" : DeviceUtil::isAndroid() ? "Android" : "Facebook";
        brim::Brim::tracking().trackEvent("Loading Quiz",
            rt::Value::object(
                {{"totalLoadingTime", seconds}, {"platform", platform}, {"location", location}, {"wifi", wifi}}));
    } catch (const std::exception&) {
        // The platform library is not set up: there is no tracking service to report to.
    }
    // Stands after the try block, so the timed event is closed even when the platform tracking
    // throws.
    if (_game)
        _game->logEndTimedEvent("Loading Quiz");
}

void QuizController::trackPlaybackSamples(const rt::Value& samples)
{
    if (samples.isArray() && samples.asArray()->length() > 0 && _game && _game->serverCallManager())
        _game->serverCallManager()->trackPlaybackSamples(samples);
}

// --- Forwarders ---

void QuizController::showSocialPopUp(
    const std::string& type, const rt::Value& data, std::function<void()> closeCallback)
{
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    // Here _game needs no test, because a screen manager can only have come from an existing game.
    const bool signedIn = _game->facebookInterface() && _game->facebookInterface()->isLogIn();
    screens->showSocialFeaturePopUp(type, signedIn, data, std::move(closeCallback));
}

void QuizController::showNotSignedInWithFacebookPopUp(const std::string& type, std::function<void()> closeCallback)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showNotSignedWithFBPopUp(type, std::move(closeCallback));
}

void QuizController::showYouTubePopUp(const std::shared_ptr<Song>& songData, std::function<void()> onCloseCallback)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showYouTubePopUp(songData, _game->getUserId(), std::move(onCloseCallback));
}

void QuizController::showArtistEventDetailsScreen(
    const std::shared_ptr<BandsInTownEventData>& event, std::function<void()> onCloseCallback)
{
    // The event's name ends with a blank.
    if (_game && event)
        _game->logEvent("BandsInTown Detail Screen Opened ", rt::Value::object({{"title", rt::Value(event->title())}}));
    // Only the log entry reads the event and needs it to be there; the counter and the screen call
    // do not depend on it.
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->incrementCounter("bandsintown_detailsScreenOpened");
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showArtistEventDetailsScreen(event, std::move(onCloseCallback));
}

void QuizController::showNoPictureExplanationPopUp()
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showNoPictureExplanationPopUp();
}

void QuizController::userAdvancedInMastery(const std::optional<std::string>& genreId, int newLevel)
{
    auto facebook = _game ? _game->facebookInterface() : nullptr;
    // Posts only for a signed-in player, a known genre and a level of at least 1; a level of 0
    // returns here.
    if (!facebook || !facebook->isLogIn() || newLevel < 1 || !genreId)
        return;
    facebook->postOGAction(GameConfig::FB_APP_NAMESPACE, "advance",
        rt::Value::object({{"playlist", Genre::getOpenGraphUrlFromId(*genreId)}, {"total", newLevel}}), "");
}

} // namespace brimble
