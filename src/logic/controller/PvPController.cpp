/*
 * Runs the player-against-player side of the game: the challenge list and its limit, opponent
 * details, checks of a typed-in opponent, nearby players and the best-match suggestions. The
 * challenges themselves live in the session, while opponent records gather in a cache here and
 * screens mostly receive ids that they resolve through this controller. Server work follows one
 * pattern: a method shows a loading screen or stores what the reply will need, sends the call, and
 * a handler decodes the body, sorts out empty and error replies and then updates the screens.
 * Handlers rely on that stored state, so it has to be set before the call goes out.
 */
#include "logic/controller/PvPController.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IScreenManager.h"
#include "logic/HeaderFeed.h"
#include "logic/PowerUpError.h"
#include "logic/ProfileId.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShareController.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"

#include <algorithm>

#include <cmath>

namespace brimble {

namespace {
// Returns a copy of the session's list, so a caller can replace the session's list while walking
// this one. The entries are shared pointers, so the records themselves are still the session's.
// Without a game or session the list is empty.
SessionProxy::PvPStatusList challengeList(IGame* game)
{
    if (!game || !game->session())
        return {};
    return *game->session()->getPvpStatusArray();
}

// Null when there is no game or no screen manager; callers test the result before use.
std::shared_ptr<IScreenManager> screensOf(IGame* game)
{
    return game ? game->screenManager() : nullptr;
}

// The reply as an object: a text body is decoded; what cannot be decoded is logged and counts
// as an empty reply (null).
rt::Value decoded(const rt::Value& body, const std::string& logTitle)
{
    // A body that is already a value passes through unchanged, so callers need not know which form
    // the server call delivered.
    if (!body.isString())
        return body;
    // Empty text gives null without a log line here; the callers log the missing body under their
    // own title.
    if (body.toString().empty())
        return rt::Value::null();
    try {
        return rt::JSON::parse(body.toString());
    } catch (const std::exception&) {
        Logger::error(logTitle, "Wrong data sent");
        return rt::Value::null();
    }
}

// Anything that is not an object counts as empty, just as {} does, so after this check a caller
// can look up keys.
bool isEmptyReply(const rt::Value& reply)
{
    return !reply.isObject() || reply.asObject()->empty();
}

// The screen receives the opponents by id and looks their records up through this controller
// (getOpponentCachedDetails, getPvpStatus): the records are not script values.
rt::Value detailIds(const PvPController::DetailsList& details)
{
    // A record without an id still pushes null, which keeps each position in line with the list
    // passed in.
    rt::Value ids = rt::Value::newArray();
    for (const auto& d : details)
        ids.asArray()->push(d->getOpponentId() ? rt::Value(*d->getOpponentId()) : rt::Value::null());
    return ids;
}

// Accepts null statuses: an opponent with no challenge yet yields [null], so the status list still
// has an entry for that opponent.
rt::Value statusIds(const std::vector<std::shared_ptr<PvPStatus>>& statuses)
{
    rt::Value ids = rt::Value::newArray();
    for (const auto& s : statuses)
        ids.asArray()->push(s && s->getOpponentId() ? rt::Value(*s->getOpponentId()) : rt::Value::null());
    return ids;
}

// Replaces one occurrence at most and returns the text unchanged when there is none. The inserted
// text is not searched again.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with)
{
    if (auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}
} // namespace

PvPController::PvPController() = default;

// The timer's listener captures this controller, so the timer has to stop before the members it
// reads are gone.
PvPController::~PvPController()
{
    if (_localDiscoveryTimer)
        _localDiscoveryTimer->stop();
}

// --- The challenge limit ---

bool PvPController::hasMaximumPvp() const
{
    // With no session there is no list to measure, which counts as below the limit.
    if (!_game || !_game->session())
        return false;
    // Equality already blocks: with a maximum of 20, a list of 20 refuses the next challenge. The
    // size covers the whole list, null entries included.
    return static_cast<std::int64_t>(_game->session()->getPvpStatusArray()->size())
        >= PvPStatus::getMaxDisplayedChallenges();
}

// The VIP exemption holds only for a Facebook challenge. A VIP at the limit who starts another
// kind is refused too, which is when the VIP form of the popup appears. The popup is shown from
// here, so a caller that gets false needs no message of its own.
bool PvPController::checkCanStartNewChallenge(bool isFB)
{
    bool limited = hasMaximumPvp();
    if (limited && isFB && _game && _game->isCurrentUserVip())
        limited = false;
    if (limited)
        showTooManyChallengesPopUp();
    return !limited;
}

void PvPController::showTooManyChallengesPopUp()
{
    auto screens = screensOf(_game);
    if (!screens)
        return;
    if (_game->isCurrentUserVip())
        screens->showTooManyChallengesVipPopUp();
    else
        screens->showTooManyChallengesPopUp();
}

// --- Lookups ---

std::shared_ptr<PvPStatus> PvPController::getPvpStatus(const std::string& opponentId) const
{
    // The first match wins. The opponent id is optional, and a status without one never equals the
    // given string.
    for (const auto& status : challengeList(_game)) {
        if (status && status->getOpponentId() == opponentId)
            return status;
    }
    return nullptr;
}

std::shared_ptr<PvPStatus> PvPController::getPvPStatusFromFacebookId(const std::optional<std::string>& facebookId) const
{
    // Two empty optionals compare equal, so without this test a missing id would match the first
    // challenge whose opponent has no Facebook id.
    if (!facebookId)
        return nullptr;
    for (const auto& status : challengeList(_game)) {
        if (status && status->getOpponentFacebookId() == facebookId)
            return status;
    }
    return nullptr;
}

// Same search as getPvpStatus, but by the opponent's platform id; null when no challenge matches.
std::shared_ptr<PvPStatus> PvPController::getPvpStatusFromGrandoId(const std::string& grandoId) const
{
    for (const auto& status : challengeList(_game)) {
        if (status && status->getOpponentBrimId() == grandoId)
            return status;
    }
    return nullptr;
}

// --- Deleting ---

void PvPController::showDeleteConfirmationPopup(const std::string& opponentId)
{
    auto status = getPvpStatus(opponentId);
    if (!status)
        return;
    // The opponent has already deleted the challenge, so it goes without a question and without a
    // report.
    if (status->isOpponentDeleter()) {
        deletePvpStatus(opponentId, false);
        return;
    }
    if (auto screens = screensOf(_game))
        screens->showDeleteUserConfirmationPopUp(status);
}

// Removes the challenge locally without waiting for the server: the call carries no reply handler,
// and the session list, the quiz progress and the record of deletions change at once. From then on
// getPvpStatus finds nothing for this opponent.
void PvPController::deletePvpStatus(const std::string& opponentId, bool reportUser)
{
    // Held for the whole method, as the user is needed both for the request and for clearing
    // progress. Without a user the request carries an empty user id.
    auto user = _game && _game->session() ? _game->session()->getUser() : nullptr;
    rt::Value data = rt::Value::object({{"opponentId", opponentId}, {"userId", user ? user->getUserId() : ""}});
    if (reportUser)
        data.set("reportUser", true);
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->deletePvpStatus(data, nullptr);
    if (_game && _game->session()) {
        SessionProxy::PvPStatusList kept;
        for (const auto& status : challengeList(_game)) {
            // Null entries are kept; they belong to no opponent.
            if (!status || status->getOpponentId() != opponentId)
                kept.push_back(status);
        }
        _game->session()->setPvpStatusArray(std::move(kept));
    }
    if (user)
        user->clearQuizProgressWith(opponentId);
    if (_game)
        _game->logEvent("Delete PvP", rt::Value::object({{"reportUser", reportUser ? "true" : "false"}}));
    // Stores the time of deletion in whole seconds under the opponent's id: a clock value of 12999
    // is stored as 12.
    deletedPvps.set(opponentId, rt::Value(std::floor(rt::now() / 1000)));
}

// --- New-challenge details ---

void PvPController::showNewChallengeScreen(const std::string& opponentId, bool startWhenClosing)
{
    auto screens = screensOf(_game);
    auto cached = getOpponentCachedDetails({opponentId});
    if (!cached.empty()) {
        if (screens)
            screens->showNewChallengeDetailsScreen(
                detailIds(cached), statusIds({getPvpStatus(opponentId)}), startWhenClosing);
        return;
    }
    if (screens)
        screens->showLoadingScreen();
    if (!_game || !_game->serverCallManager())
        return;
    // Captured by value below, because the reply arrives after this method has returned.
    std::vector<std::string> ids {opponentId};
    _game->serverCallManager()->getOpponentsDetails(_game->getUserId(), rt::Value::array({opponentId}),
        [this, ids, startWhenClosing](const rt::Value& body) { onOpponentDetails(body, ids, startWhenClosing); });
}

void PvPController::onOpponentDetails(
    const rt::Value& body, const std::vector<std::string>& opponentIds, bool startWhenClosing)
{
    // The checks run from the least usable reply to the most: no object, then "error", then a
    // missing list. Each failing branch ends in showDetailsError, which also takes the loading
    // screen down.
    rt::Value reply = decoded(body, "Opponent Details");
    if (isEmptyReply(reply)) {
        Logger::error("Opponent Details", "no body");
        showDetailsError();
        return;
    }
    if (reply.hasOwn("error")) {
        Logger::error("Opponent Details", reply.get("error").toString());
        showDetailsError();
        return;
    }
    rt::Value details = reply.get("details");
    // "details" that is not a list counts as absent.
    if (!details.isArray()) {
        showDetailsError();
        return;
    }
    // New records go into the cache first and are then read back by id. The screen therefore shows
    // the opponents that were asked for, even if the reply lists others, and its later lookups by
    // id succeed.
    for (const auto& item : details.asArray()->items) {
        if (item.isObject())
            opponentsDetailsCache.push_back(std::make_shared<OpponentDetails>(item));
    }
    onReadyToShowNewChallengeScreen(getOpponentCachedDetails(opponentIds), startWhenClosing);
}

void PvPController::showDetailsError()
{
    // The loading screen shown for the request would otherwise stay up for good.
    if (auto screens = screensOf(_game))
        screens->removeLoadingScreen();
    // The popup has a title and no body text.
    if (_game)
        _game->showErrorPopup(_game->getText("OPPONENT_DETAILS_ERROR_POPUP_TITLE"), std::nullopt, nullptr, false);
}

void PvPController::onReadyToShowNewChallengeScreen(const DetailsList& details, bool startWhenClosing)
{
    auto screens = screensOf(_game);
    if (!screens)
        return;
    // Comes before the empty test, so the loading screen also goes when the reply held none of the
    // requested opponents.
    screens->removeLoadingScreen();
    if (details.empty())
        return;
    // The status looked up is that of the first opponent. An opponent without an id is searched as
    // "".
    screens->showNewChallengeDetailsScreen(
        detailIds(details), statusIds({getPvpStatus(details.front()->getOpponentId().value_or(""))}), startWhenClosing);
}

// Follows the order of the requested ids and takes the earliest cached record for each. Ids
// without a record are left out, so the result can be shorter than the request: asking for a, b
// and c with b unknown gives a and c.
PvPController::DetailsList PvPController::getOpponentCachedDetails(const std::vector<std::string>& opponentIds) const
{
    DetailsList found;
    for (const auto& id : opponentIds) {
        for (const auto& details : opponentsDetailsCache) {
            if (details && details->getOpponentId() == id) {
                found.push_back(details);
                break;
            }
        }
    }
    return found;
}

// Shows the announced challenges held by the match proxy, then empties them there so that the same
// ones are not announced twice. An early return leaves them in place for the next call.
void PvPController::showNewChallengeDetails()
{
    MatchProxy* proxy = MatchProxy::instance();
    auto screens = screensOf(_game);
    if (!proxy || !screens)
        return;
    const rt::Value& details = proxy->getNewChallengesDetails();
    // They wait for the challenge list to be on screen.
    if (!details.isArray() || details.asArray()->length() == 0 || !screens->isPlayScreen())
        return;
    // The reference above points at the proxy's own value, which is replaced below, so the screen
    // gets a separate handle.
    rt::Value announced = details;
    screens->showNewChallengeDetailsScreen(announced, statusIds(challengeList(_game)), false);
    proxy->setNewChallengesDetails(rt::Value::newArray());
}

// --- A typed-in opponent ---

void PvPController::validateOpponentEmailOrUsername(const std::string& emailOrLogin)
{
    if (emailOrLogin.find('@') != std::string::npos && emailOrLogin.find('.') != std::string::npos)
        validateOpponentEmail(emailOrLogin);
    else
        validateOpponentLogin(emailOrLogin);
}

void PvPController::validateOpponentEmail(const std::string& email)
{
    // The reply handler receives just the body, so the address waits here. The handler puts it in
    // the popup text or the challenge, and sendOpponentEmail reads it later still.
    validatingOpponentEmail = email;
    if (auto screens = screensOf(_game))
        screens->showLoadingScreen();
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->checkEmailExistence(
            email, [this](const rt::Value& body) { onOpponentEmailValidationResult(body); },
            [this](const rt::Value&) { onOpponentValidationFailure(); });
}

void PvPController::validateOpponentLogin(const std::string& login)
{
    // Kept for onOpponentLoginValidationResult, which is not given the login again.
    validatingOpponentLogin = login;
    if (auto screens = screensOf(_game))
        screens->showLoadingScreen();
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->checkLoginExistence(
            login, [this](const rt::Value& body) { onOpponentLoginValidationResult(body); },
            [this](const rt::Value&) { onOpponentValidationFailure(); });
}

namespace {
// Unknown covers unreadable text and a reply without the expected key; the result handlers have no
// branch for it, so the player sees no popup. Empty and Error lead to error popups, Exists starts
// the challenge and NotFound tells the player.
enum class ValidationAnswer { Unknown, Empty, Error, Exists, NotFound };

// What a check's reply says; empty and error replies are logged under `title`.
ValidationAnswer readValidationReply(const rt::Value& body, const std::string& title, std::string_view newKey)
{
    // An unreadable reply is only logged: it is no empty reply, and asks nothing of the player.
    if (body.isString() && !body.toString().empty()) {
        // Parsed here just to tell unreadable text from an empty reply, since decoded returns null
        // for both. The parsed value is dropped and decoded builds it again below.
        try {
            (void)rt::JSON::parse(body.toString());
        } catch (const std::exception&) {
            Logger::error(title, "Wrong data sent");
            return ValidationAnswer::Unknown;
        }
    }
    rt::Value reply = decoded(body, title);
    if (isEmptyReply(reply)) {
        Logger::error(title, "No body");
        return ValidationAnswer::Empty;
    }
    if (reply.hasOwn("error")) {
        Logger::error(title, reply.get("error").toString());
        return ValidationAnswer::Error;
    }
    if (!reply.hasOwn(newKey))
        return ValidationAnswer::Unknown;
    rt::Value isNew = reply.get(newKey);
    // Only a boolean false means that the account exists. With "newEmail": false the answer is
    // Exists; true, 0 or the text "false" all give NotFound.
    return isNew.isBoolean() && !isNew.toBoolean() ? ValidationAnswer::Exists : ValidationAnswer::NotFound;
}

// Puts the typed value in place of its field, then turns the first backslash-and-n pair of the
// translated text into a real line break.
std::string notFoundText(IGame& game, const std::string& key, const std::string& field, const std::string& value)
{
    return replaceFirst(replaceFirst(game.getText(key), field, value), "\\n", "\n");
}

// The callback runs through the popup; null means that nothing follows it.
void showServerError(IGame& game, std::function<void()> callback)
{
    game.showErrorPopup(game.getText("SERVER_ERROR_POPUP_TITLE"), game.getText("TRY_AGAIN_LATER_ERROR_POPUP_BODY"),
        std::move(callback), false);
}
} // namespace

void PvPController::onOpponentEmailValidationResult(const rt::Value& body)
{
    auto screens = screensOf(_game);
    // Done before the reply is read, so no outcome, including an unknown one, leaves the overlay
    // up.
    if (screens)
        screens->removeLoadingScreen();
    auto answer = readValidationReply(body, "Opponent Email Validation error", "newEmail");
    if (!_game)
        return;
    const std::string email = validatingOpponentEmail.value_or("");
    if (answer == ValidationAnswer::Empty) {
        showServerError(*_game, nullptr);
    } else if (answer == ValidationAnswer::Error) {
        // One text serves as both title and body.
        const std::string text = _game->getText("INVALID_EMAIL_POPUP_TITLE");
        _game->showErrorPopup(
            text, text, [this] { showCreateGameScreen(); }, false);
    } else if (answer == ValidationAnswer::Exists) {
        if (QuizController* quiz = QuizController::instance())
            quiz->playChallengeWithEmail(email);
    } else if (answer == ValidationAnswer::NotFound && screens) {
        // The first callback sends the invitation to the unknown address and the second goes back
        // to the create-game screen; sendOpponentEmail ends on that screen as well.
        screens->showTwoButtonPopup(
            _game->getText("PLAYER_NOT_FOUND_POPUP_TITLE"),
            notFoundText(*_game, "EMAIL_NOT_FOUND_POPUP_BODY", "{email}", email), [this] { sendOpponentEmail(); },
            [this] { showCreateGameScreen(); });
    }
}

void PvPController::onOpponentLoginValidationResult(const rt::Value& body)
{
    auto screens = screensOf(_game);
    if (screens)
        screens->removeLoadingScreen();
    auto answer = readValidationReply(body, "Opponent Login Validation error", "newLogin");
    if (!_game)
        return;
    const std::string login = validatingOpponentLogin.value_or("");
    if (answer == ValidationAnswer::Empty) {
        showServerError(*_game, nullptr);
    } else if (answer == ValidationAnswer::Error) {
        // Unlike the email check, an error reply here shows the general server error, and the
        // player then returns to the create-game screen.
        showServerError(*_game, [this] { showCreateGameScreen(); });
    } else if (answer == ValidationAnswer::Exists) {
        if (QuizController* quiz = QuizController::instance())
            quiz->playChallengeWithUserName(login);
    } else if (answer == ValidationAnswer::NotFound && screens) {
        // A user name gives no address to write to, so there is no invitation, just one button
        // leading back.
        screens->showOneButtonPopup(
            _game->getText("PLAYER_NOT_FOUND_POPUP_TITLE"),
            notFoundText(*_game, "USERNAME_NOT_FOUND_POPUP_BODY", "{username}", login),
            [this] { showCreateGameScreen(); }, _game->getText("OK_BTN"));
    }
}

void PvPController::onOpponentValidationFailure()
{
    // No answer came: the overlay must not stay, and the player starts again from the new game screen.
    if (auto screens = screensOf(_game))
        screens->removeLoadingScreen();
    if (_game)
        showServerError(*_game, [this] { showCreateGameScreen(); });
}

void PvPController::sendOpponentEmail()
{
    if (ShareController* share = ShareController::instance())
        share->sendShareInfoEmail(validatingOpponentEmail.value_or(""));
    // Runs whether or not the share controller was there, so the player always leaves the popup
    // for the create-game screen.
    showCreateGameScreen();
}

// --- Profiles ---

bool PvPController::isProfileAFacebookFriend(const std::optional<std::string>& facebookId) const
{
    if (!facebookId || !_game || !_game->session())
        return false;
    const rt::Value& friends = _game->session()->getFriendsArray();
    if (!friends.isArray())
        return false;
    for (const auto& item : friends.asArray()->items) {
        // Only ids held as text are compared; a friend entry with a numeric id does not match.
        if (item.isObject() && item.get("id").isString() && item.get("id").toString() == *facebookId)
            return true;
    }
    return false;
}

// Must agree with the exemptions in challengeFromProfile, which charges a power-up to players who
// are neither VIP nor a friend of the opponent.
bool PvPController::canChallengeWithoutPowerup(const std::optional<std::string>& facebookId) const
{
    return (_game && _game->isCurrentUserVip()) || isProfileAFacebookFriend(facebookId);
}

// Charges a power-up unless the opponent is a Facebook friend or the player is a VIP, then starts
// the quiz. When the charge fails, the buy popup appears and neither the quiz nor the event
// follows.
void PvPController::challengeFromProfile(const std::string& opponentId, const std::optional<GenreList>& bestPlaylists,
    const std::optional<std::string>& facebookId)
{
    const bool isFriend = isProfileAFacebookFriend(facebookId);
    // False for a friend even when the player is a VIP, so the event below records such a
    // challenge as "No Power Up FB".
    const bool vip = !isFriend && _game && _game->isCurrentUserVip();
    if (!isFriend && !vip) {
        auto user = _game && _game->session() ? _game->session()->getUser() : nullptr;
        try {
            // A missing user takes the same path as an empty stock of power-ups.
            if (!user)
                throw PowerUpError(std::string(PowerUpError::NOT_ENOUGH_POWER_UP), 0);
            user->usePowerUp();
        } catch (const PowerUpError&) {
            if (auto screens = screensOf(_game))
                screens->showBuyPowerUpsPopUp();
            return;
        }
        // The local count has already been reduced; this tells the server. A user was found
        // through _game, so it cannot be null here.
        if (_game->serverCallManager())
            _game->serverCallManager()->usePowerUp(rt::Value::object({{"userId", _game->getUserId()}}),
                [](const rt::Value& body) { Logger::info("Power up left: " + body.toString()); });
    }
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeFromProfile(opponentId, bestPlaylists);
    if (_game)
        _game->logEvent("Challenge From Profile",
            rt::Value::object({{"type",
                isFriend  ? "No Power Up FB"
                    : vip ? "No Power Up VIP"
                          : "Power Up"}}));
}

// --- Create-game and nearby players ---

void PvPController::showCreateGameScreen()
{
    if (auto screens = screensOf(_game))
        screens->showCreateGameScreen(isCreateGameWithBestMatch);
    // Both lists are cleared together: a peer dropped from the first but left in the second could
    // not have its details requested again.
    _foundPeers.clear();
    _askedForDetails.clear();
    auto discovery = _game ? _game->localDiscoveryManager() : nullptr;
    if (!discovery)
        return;
    // The discovery manager holds the callback and may outlive this controller. The weak pointer
    // then fails to lock and the callback does nothing.
    std::weak_ptr<bool> alive = _alive;
    discovery->setFoundPeerCallback([this, alive](const std::string& peerId) {
        if (alive.lock())
            onFoundPeer(peerId);
    });
    // Peers report this id back as the player's platform id.
    std::string platformId;
    try {
        // When there is no current platform user the id stays empty, and discovery still starts.
        if (auto me = brim::Brim::me())
            platformId = me->id();
    } catch (const std::exception&) {
        // The platform library is not set up: there is no platform id to announce.
    }
    discovery->startDiscovery("brimdiscovery", platformId);
}

// Works in up to two passes. A peer whose profile is cached is listed at once; for an unknown one
// the profile is fetched, and success calls this method again, which should then find it in the
// cache.
void PvPController::onFoundPeer(const std::string& peerGrandoId)
{
    ProfileProxy* profiles = ProfileProxy::instance();
    if (!profiles)
        return;
    if (auto profile = profiles->getProfileDetailsFromGrandoId(peerGrandoId, false)) {
        const std::string id = profile->getId().value_or("");
        // Compares pointers, so a peer counts as listed when the very same profile record is
        // there.
        const bool listed = std::find(_foundPeers.begin(), _foundPeers.end(), profile) != _foundPeers.end();
        // Leaves out the player's own device, peers already listed and opponents with whom a
        // challenge is running.
        if (id == (_game ? _game->getUserId() : std::string()) || listed || getPvpStatus(id))
            return;
        Logger::info("Found peer with id " + peerGrandoId);
        if (_game)
            _game->logEvent("iOS Connect Found User", rt::Value::null());
        _foundPeers.push_back(profile);
        if (auto screens = screensOf(_game))
            screens->updateLocalMatchScreen(_foundPeers);
        // The screen has just been given the new list directly, and each later peer will do the
        // same, so the periodic refresh is no longer needed.
        if (_localDiscoveryTimer)
            _localDiscoveryTimer->stop();
        return;
    }
    // Allows one request per peer and search. It also ends the second pass when a successful fetch
    // still leaves no cached profile; otherwise the two passes would repeat without end.
    if (std::find(_askedForDetails.begin(), _askedForDetails.end(), peerGrandoId) != _askedForDetails.end())
        return;
    _askedForDetails.push_back(peerGrandoId);
    ProfileController* controller = ProfileController::instance();
    if (!controller)
        return;
    std::weak_ptr<bool> alive = _alive;
    // A failed fetch has no handler here, so the peer simply stays unlisted until the next search.
    controller->fetchProfileDetails(ProfileId::createFromGrandoId(peerGrandoId))
        ->onSuccess([this, alive, peerGrandoId](const std::shared_ptr<ProfileDetails>&) {
            if (alive.lock())
                onFoundPeer(peerGrandoId);
        });
}

void PvPController::disableDiscovery()
{
    // Counts the calls, including those made when there is no discovery manager to stop.
    ++_discoveryDisabled;
    if (auto discovery = _game ? _game->localDiscoveryManager() : nullptr)
        discovery->stopDiscovery();
}

void PvPController::showLocalMatchScreen()
{
    auto screens = screensOf(_game);
    if (screens)
        screens->showLocalMatchScreen(_foundPeers);
    if (_game)
        _game->logEvent("iOS Connect Show Screen", rt::Value::null());
    // The replaced timer would otherwise refresh the screen for good.
    if (_localDiscoveryTimer)
        _localDiscoveryTimer->stop();
    _localDiscoveryTimer = rt::Timer::create(60000);
    // Weak, so that a running timer does not keep the screen manager alive. The listener reads the
    // peers at each tick, not the list as it was when the timer started.
    std::weak_ptr<IScreenManager> weakScreens = screens;
    _localDiscoveryTimer->addEventListener(rt::TimerEvent::TIMER, [this, weakScreens] {
        if (auto s = weakScreens.lock())
            s->updateLocalMatchScreen(_foundPeers);
    });
    _localDiscoveryTimer->start();
}

// --- Best matches ---

namespace {
// The same unit as lastFetchTime, so the two can be subtracted directly.
std::int32_t nowSeconds()
{
    return static_cast<std::int32_t>(std::floor(rt::now() / 1000));
}

// Like detailIds, but a null record is also allowed and becomes a null id.
rt::Value detailsValue(const PvPController::DetailsList& list)
{
    rt::Value ids = rt::Value::newArray();
    for (const auto& d : list)
        ids.asArray()->push(d && d->getOpponentId() ? rt::Value(*d->getOpponentId()) : rt::Value::null());
    return ids;
}
} // namespace

FuturePtr<rt::Value> PvPController::fetchAndProcessBestMatchesDetails()
{
    const std::int32_t now = nowSeconds();
    // No request goes out while a fetched list is still valid or within 120 seconds of the last
    // one. With lastFetchTime at 1000, a call at 1119 completes with null and one at 1120 may ask
    // again. The value -1 means that nothing has been fetched yet.
    if (bestMatchFetched || (lastFetchTime != -1 && now - lastFetchTime < 120))
        return Future<rt::Value>::completed(rt::Value::null());
    auto trigger = TriggerFuture<rt::Value>::create();
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->getBestMatchesDetails(
            _game->getUserId(), ServerCallManager::futureToCallback(trigger));
    // The reply is processed on its way through, so the lists and screens are updated before the
    // caller receives the same data.
    return trigger->map([this](const rt::Value& data) { return processBestMatchDetails(data); });
}

rt::Value PvPController::processBestMatchDetails(const rt::Value& data)
{
    // A reply lacking either key goes back untouched. The fetched mark and the time stay as they
    // were, so the next call may ask again straight away.
    if (!data.isObject() || !data.hasOwn("details") || !data.hasOwn("reset"))
        return data;
    DetailsList list;
    rt::Value details = data.get("details");
    // When "details" is no list, the suggestions become empty but still count as fetched, because
    // the reply did carry a reset value.
    if (details.isArray()) {
        for (const auto& item : details.asArray()->items) {
            if (!item.isObject())
                continue;
            auto opponent = std::make_shared<OpponentDetails>(item);
            // Also cached, because the proxy is given ids alone and the records have to be found
            // through getOpponentCachedDetails.
            opponentsDetailsCache.push_back(opponent);
            list.push_back(opponent);
        }
    }
    _bestMatches = list;
    if (MatchProxy* proxy = MatchProxy::instance())
        proxy->setBestMatchesDetails(detailsValue(list));
    bestMatchFetched = true;
    // Passes the server's reset value on to the header, cut to a whole number.
    HeaderFeed::bestMatchesReset().dispatch(static_cast<std::int64_t>(data.get("reset").toNumber()));
    lastFetchTime = nowSeconds();
    if (auto screens = screensOf(_game))
        screens->updateBestMatchesList(list, getAvailableBestMatches());
    return data;
}

void PvPController::bestMatchExpired()
{
    ++bestMatchExpirations;
    // Lifts the first of the two conditions in fetchAndProcessBestMatchesDetails. The 120-second
    // spacing still applies, so an expiry 60 seconds after a fetch sends nothing.
    bestMatchFetched = false;
    fetchAndProcessBestMatchesDetails();
}

// Leaves out suggested players with whom a challenge already exists: five suggestions, two of them
// with a status, give three. The full list is not changed, so page positions taken from it stay
// valid.
PvPController::DetailsList PvPController::getAvailableBestMatches() const
{
    DetailsList available;
    if (!_bestMatches)
        return available;
    for (const auto& d : *_bestMatches) {
        if (d && !d->getPvpStatus())
            available.push_back(d);
    }
    return available;
}

void PvPController::showBestMatchesScreen(
    const std::shared_ptr<OpponentDetails>& oppDetails, const std::string& trackingPage)
{
    // The page is a position in the full list. A given opponent is looked up by record; without
    // one, the first suggestion not yet challenged is taken, so a challenged A followed by a free
    // B opens page 1. Page 0 serves when nothing fits.
    int page = 0;
    if (_bestMatches && oppDetails) {
        auto found = std::find(_bestMatches->begin(), _bestMatches->end(), oppDetails);
        page = found == _bestMatches->end() ? 0 : static_cast<int>(found - _bestMatches->begin());
    } else if (_bestMatches) {
        auto found = std::find_if(_bestMatches->begin(), _bestMatches->end(),
            [](const std::shared_ptr<OpponentDetails>& d) { return d && !d->getChallenged(); });
        page = found == _bestMatches->end() ? 0 : static_cast<int>(found - _bestMatches->begin());
    }
    if (auto screens = screensOf(_game))
        screens->showBestMatchesScreen(_bestMatches.value_or(DetailsList {}), page);
    if (_game)
        _game->logEvent("Best Match", rt::Value::object({{"page", trackingPage}}));
}

// Asks the server for another suggestion in place of the given one, at the price of a power-up
// unless the player is a VIP. When it returns false nothing was started and onFailed is neither
// kept nor called.
bool PvPController::shuffleBestMatch(const std::shared_ptr<OpponentDetails>& oppDetails, std::function<void()> onFailed)
{
    if (!oppDetails)
        return false;
    const bool vip = _game && _game->isCurrentUserVip();
    auto user = _game && _game->session() ? _game->session()->getUser() : nullptr;
    if (!vip) {
        try {
            if (!user)
                throw PowerUpError(std::string(PowerUpError::NOT_ENOUGH_POWER_UP), 0);
            user->usePowerUp();
        } catch (const PowerUpError&) {
            if (auto screens = screensOf(_game))
                screens->showBuyPowerUpsPopUp();
            return false;
        }
    }
    if (_game)
        _game->logEvent("Shuffle Best Match",
            rt::Value::object(
                {{"kind", oppDetails->getChallenged() ? "Empty Best Match Player" : "Replace Best Match Player"},
                    {"type", vip ? "No Power Up VIP" : "Power Up"}}));
    // Both are set before the call, since the reply handlers read them: one to find the place to
    // fill, the other to release the waiting screen.
    _shuffledOppDetails = oppDetails;
    _shuffleFailed = std::move(onFailed);
    if (_game && _game->serverCallManager())
        _game->serverCallManager()->shuffleBestMatch(
            user ? user->getUserId() : "", oppDetails->getOpponentId().value_or(""),
            [this](const rt::Value& body) { onShuffleBestMatch(body); },
            [this](const rt::Value&) { endFailedShuffle(); });
    return true;
}

void PvPController::onShuffleBestMatch(const rt::Value& body)
{
    const std::string title = "Shuffle Best Match";
    rt::Value reply = decoded(body, title);
    if (isEmptyReply(reply)) {
        // Only logged, with no popup; the waiting screen is still told, so that it never waits on.
        Logger::error(title, "no body");
        endFailedShuffle();
        return;
    }
    if (reply.hasOwn("error")) {
        Logger::error(title, reply.get("error").toString());
        if (_game)
            _game->showErrorPopup(_game->getText("BEST_MATCH_ERROR_POPUP_TITLE"), std::nullopt, nullptr, false);
        endFailedShuffle();
        return;
    }
    // Both keys must be present, but "newbestmatch" may be null: that is a valid answer, treated
    // below as no other match found.
    if (!reply.hasOwn("newbestmatch") || !reply.hasOwn("powerups")) {
        if (_game)
            _game->showErrorPopup(_game->getText("BEST_MATCH_ERROR_POPUP_TITLE"), std::nullopt, nullptr, false);
        endFailedShuffle();
        return;
    }
    // The shuffle has been answered, so the failure callback is dropped before anything else can
    // call it.
    _shuffleFailed = nullptr;
    auto user = _game && _game->session() ? _game->session()->getUser() : nullptr;
    rt::Value count = reply.get("powerups");
    // A count that is not a whole number leaves the local one.
    if (user && count.isNumber() && count.toNumber() == std::floor(count.toNumber()))
        user->setPowerups(std::min(user->powerups(), count.toInt32()));
    rt::Value next = reply.get("newbestmatch");
    // No replacement was found. The count above has been applied all the same, and the old
    // suggestion keeps its place.
    if (!next.isObject()) {
        if (_game)
            _game->showErrorPopup(
                _game->getText("NO_OTHER_BEST_MATCH_FOUND"), _game->getText("PLEASE_TRY_AGAIN_LATER"), nullptr, false);
    } else {
        auto opponent = std::make_shared<OpponentDetails>(next);
        opponentsDetailsCache.push_back(opponent);
        // The replaced player's place, found by id: a renewed list holds new records of the same players.
        const auto replacedId = _shuffledOppDetails ? _shuffledOppDetails->getOpponentId() : std::nullopt;
        // The default iterator stands in when there is no list. It must not be compared or
        // followed, so the test below checks _bestMatches first.
        auto place = _bestMatches ? std::find_if(_bestMatches->begin(), _bestMatches->end(),
                         [&](const std::shared_ptr<OpponentDetails>& d) {
                             return d && (d == _shuffledOppDetails || (replacedId && d->getOpponentId() == replacedId));
                         })
                                  : std::vector<std::shared_ptr<OpponentDetails>>::iterator {};
        if (_bestMatches && place != _bestMatches->end()) {
            *place = opponent;
            // The match proxy keeps its own copy of the list: it takes the new one, and its
            // listeners (the home rows) show the replacement.
            if (MatchProxy* proxy = MatchProxy::instance())
                proxy->setBestMatchesDetails(detailsValue(*_bestMatches));
        } else
            // The list was renewed while the shuffle was under way: it stays as it is now.
            Logger::warn(title, "The replaced suggestion is no longer listed");
    }
    // Reached whether or not a replacement was made, so the waiting screen hears back in each of
    // these cases.
    if (auto screens = screensOf(_game))
        screens->updateBestMatchesList(_bestMatches.value_or(DetailsList {}), getAvailableBestMatches());
}

void PvPController::endFailedShuffle()
{
    // The callback is taken out and the member cleared before it runs. It can therefore start a
    // new shuffle, whose own callback would otherwise be wiped out, and it cannot run twice. The
    // explicit null is needed because a moved-from std::function has no guaranteed content.
    auto failed = std::move(_shuffleFailed);
    _shuffleFailed = nullptr;
    if (failed)
        failed();
}

// Gathers what a friends and suggestions display needs into one value. Without a session both
// friend entries are null, while "bestMatch" is still a list of ids, possibly empty.
rt::Value PvPController::getBestMatchInfo() const
{
    rt::Value displayed = _game && _game->session() ? _game->session()->getDisplayedFriends() : rt::Value::null();
    rt::Value friends = _game && _game->session() ? _game->session()->getFriendsArray() : rt::Value::null();
    return rt::Value::object({{"displayedFriends", displayed}, {"bestMatch", detailsValue(getAvailableBestMatches())},
        {"friendsArray", friends}});
}

} // namespace brimble
