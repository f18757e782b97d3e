/*
 * Carries profile requests between the details held by ProfileProxy, the game server and the
 * screen manager. Fetches ask the proxy first and go to the server only when it has nothing, while
 * screens that merely display are given whatever is cached, which may be null. Song pages are
 * loaded in a loop whose end and in-progress mark live in the details object. A profile edit is a
 * chain of futures in which a failed step skips the later ones. Replies that need the controller
 * first test a weak pointer to `_lifetime`, because they can arrive after it is destroyed.
 */
#include "logic/controller/ProfileController.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimEditableProfile.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AccountService.h"
#include "core/display/TextUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/PvPController.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/Genre.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

ProfileProxy* proxy()
{
    return ProfileProxy::instance();
}

// The result can be null, at least when there is no proxy. Callers here either test it or hand it
// to a screen as it is.
ProfileController::DetailsPtr cached(const std::string& id)
{
    return proxy() ? proxy()->getProfileDetails(id, false) : nullptr;
}

} // namespace

ProfileController::ProfileController() = default;
ProfileController::~ProfileController() = default;

std::string ProfileController::userId() const
{
    return _game ? _game->getUserId() : std::string();
}

void ProfileController::showUserProfile()
{
    showProfile(ProfileId::createFromId(userId()));
    if (_game)
        _game->logStartTimedEvent("Show Own Profile Screen");
}

void ProfileController::showProfileFromId(const std::string& opponentId)
{
    showProfile(ProfileId::createFromId(opponentId));
    if (_game)
        _game->logStartTimedEvent("Show Profile Screen");
}

void ProfileController::showProfileFromFacebookId(const std::string& opponentFbId)
{
    showProfile(ProfileId::createFromFbId(opponentFbId));
    if (_game)
        _game->logStartTimedEvent("Show Profile Screen");
}

void ProfileController::showProfile(const ProfileId& profileId)
{
    // The status is looked up only for an opponent, first by opponent id and then, if that finds
    // nothing, by Facebook id. For the player's own profile, or without a PvPController, it stays
    // null and the screen is opened with null.
    std::shared_ptr<PvPStatus> pvpStatus;
    if (!profileId.getIsUserProfile()) {
        if (PvPController* pvp = PvPController::instance()) {
            pvpStatus = pvp->getPvpStatus(profileId.getOpponentId().value_or(""));
            if (!pvpStatus)
                pvpStatus = pvp->getPvPStatusFromFacebookId(profileId.getOpponentFacebookId());
        }
    }
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showProfileScreen(std::make_shared<ProfileId>(profileId), pvpStatus);
}

// Completes at once when the proxy has the details; otherwise the server's reply is turned into a
// ProfileDetails and given to the proxy before the caller sees it. Without a game or server the
// future fails with NOT_CONNECTED_ERROR.
FuturePtr<ProfileController::DetailsPtr> ProfileController::fetchProfileDetails(const ProfileId& profileId)
{
    if (auto details = proxy() ? proxy()->getProfileDetailsFromProfileId(profileId, true) : nullptr)
        return TriggerFuture<DetailsPtr>::completed(details);
    auto server = _game ? _game->serverCallManager() : nullptr;
    if (!server)
        return Future<DetailsPtr>::failed(rt::Value("NOT_CONNECTED_ERROR"));
    auto reply = TriggerFuture<rt::Value>::create();
    server->getProfileDetails(userId(), profileId, ServerCallManager::futureToCallback(reply));
    // `refine` can turn a reply that did arrive into a failure: `{"data": 3}` has no object under
    // `data`, so it ends as a Left. The lambda captures nothing and looks the proxy up afresh, so
    // it needs no lifetime check.
    return reply->refine([](const rt::Value& parsed) -> Either<Failure, DetailsPtr> {
        rt::Value data = parsed.isObject() ? parsed.get("data") : rt::Value();
        if (!data.isObject()) {
            Logger::error("There was an error parsing profile details JSON!");
            return Either<Failure, DetailsPtr>::Left(Failure(rt::Value("Couldn't parse JSON data.")));
        }
        auto details = std::make_shared<ProfileDetails>(data);
        if (proxy())
            proxy()->setProfileDetails(details);
        return Either<Failure, DetailsPtr>::Right(details);
    });
}

FuturePtr<rt::Value> ProfileController::fetchOpponentDetailsProfile(const std::string& opponentId)
{
    auto future = TriggerFuture<rt::Value>::create();
    // A list the proxy already holds is displayed straight away and no request is sent; only a
    // nullish one leads to the server.
    rt::Value list = proxy() ? proxy()->getOpponentProfileDetailsList(cached(opponentId)) : rt::Value::null();
    if (!list.isNullish()) {
        displayOpponentProfileDetailsList(list);
    } else if (auto server = _game ? _game->serverCallManager() : nullptr) {
        server->getOpponentProfileDetailsList(userId(), opponentId, ServerCallManager::futureToCallback(future));
    }
    std::weak_ptr<int> alive = _lifetime;
    // The reply is passed on unchanged to whoever waits on the mapped future. Storing and
    // displaying it is a side effect that is skipped once the controller is gone.
    return future->map([this, alive](const rt::Value& data) {
        if (alive.lock())
            parseOpponentProfileDetails(data);
        return data;
    });
}

// A reply without a `data` object is dropped, which leaves the stored list and the screen as they
// were. Otherwise the list goes to the proxy, which fetchOpponentDetailsProfile asks before the
// server, and then to the screen.
void ProfileController::parseOpponentProfileDetails(const rt::Value& data)
{
    rt::Value opponents = data.isObject() ? data.get("data") : rt::Value();
    if (!opponents.isObject())
        return;
    if (proxy())
        proxy()->setOpponentProfileDetailsList(opponents);
    displayOpponentProfileDetailsList(opponents);
}

void ProfileController::displayOpponentProfileDetailsList(const rt::Value& data)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->updateOpponentListScreen(OpponentActivity::mapFromValue(data, "Opponent Profile Details"));
}

void ProfileController::displayProfileDetails(const DetailsPtr& profileDetails)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->updateProfileScreen(profileDetails);
}

void ProfileController::showBigPicture(const std::string& facebookId, const std::string& brimId)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showProfileBigPicture(facebookId, brimId);
}

void ProfileController::editProfile(const std::string& id)
{
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    auto user = _game->getUser();
    auto me = brim::Brim::me();
    if (auto details = cached(id)) {
        screens->showEditProfileScreen(details, user, me);
        return;
    }
    // The callback uses this copy instead of `this`, since the controller may be gone when the
    // reply comes. The pointer is not null, because `screens` was obtained through it, but the
    // game has to outlive the request.
    IGame* game = _game;
    fetchProfileDetails(ProfileId::createFromId(id))
        ->onResult([game, user, me](const Either<Failure, DetailsPtr>& result) {
            // The editor opens on failure too, with null details, which is why updateProfile has
            // to accept a null `profileDetails`. The screen manager is looked up again because
            // time has passed since the first lookup.
            if (auto s = game->screenManager())
                s->showEditProfileScreen(result.isRight() ? result.right() : nullptr, user, me);
        });
}

void ProfileController::showMusicCompatibility(const std::string& opponentId)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showMusicCompatibilityScreen(cached(opponentId));
}

void ProfileController::showCurrentOpponents(const std::string& opponentId)
{
    // The screen is opened before the fetch, because a list the proxy already holds is sent to it
    // within that call. In the other order the update would come before the screen it is meant
    // for.
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showCurrentOpponentsScreen(cached(opponentId));
    fetchOpponentDetailsProfile(opponentId);
}

void ProfileController::showLikes(const std::string& opponentId)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showLikedSongScreen(cached(opponentId));
}

void ProfileController::showPlaylists(const std::string& opponentId)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showOwnedPlaylistsScreen(cached(opponentId), false);
}

// The status decides which popup appears: with one, the player can ask the opponent for more likes
// by chat; without one, there is nobody to address and the popup only informs.
void ProfileController::showPopupWhenProfileHasNoLike(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    if (pvpStatus) {
        screens->showTwoButtonPopup(
            TranslationManager::getText("OPPONENT_NO_LIKES_TITLE"),
            TranslationManager::getText("OPPONENT_NO_LIKES_ASK_DESC"),
            [pvpStatus] {
                // Runs when the button is pressed, so the chat controller is looked up then and
                // may be missing. The captured shared pointer keeps the status alive for as long
                // as the popup holds this callback.
                if (ChatController* chat = ChatController::instance())
                    chat->sendMessage(pvpStatus, TranslationManager::getText("ASK_FOR_MORE_LIKES"), "unlimitedMessage",
                        std::nullopt, "ProfileScreen");
            },
            nullptr, TranslationManager::getText("ASK_BTN"));
    } else {
        screens->showOneButtonPopup(TranslationManager::getText("OPPONENT_NO_LIKES_TITLE"),
            TranslationManager::getText("OPPONENT_NO_LIKES_DESC"), nullptr, "OK");
    }
}

// Changes the cached details of the player in place. If they are not cached, or the song is null,
// nothing happens; no fetch is started and no screen is refreshed from here. The two methods below
// work the same way.
void ProfileController::updateUserWithLike(const std::shared_ptr<Song>& song)
{
    auto details = cached(userId());
    if (details && song)
        details->updateWithLike(song);
}

void ProfileController::updateUserWithUnLike(const std::string& likeId)
{
    if (auto details = cached(userId()))
        details->updateWithUnLike(likeId);
}

void ProfileController::updateUserPlaylistActivation(const std::shared_ptr<Genre>& genre)
{
    auto details = cached(userId());
    if (details && genre)
        details->updatePlaylistActivation(*genre);
}

void ProfileController::showEditPicturePopup()
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showEditPicturePopup();
}

void ProfileController::showMusicCompatibilityPopup(int compatibilityNumber, const std::string&)
{
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    // Only the first `{nb}` is filled in: with 87, a text of `{nb}% match` would become `87%
    // match`.
    std::string title = rt::replaceFirst(
        TranslationManager::getText("YOUR_MUSIC_COMP_POPUP_TITLE"), "{nb}", std::to_string(compatibilityNumber));
    screens->showOneButtonPopup(title, TranslationManager::getText("YOUR_MUSIC_COMP_POPUP_DESC"), nullptr,
        TranslationManager::getText("OK_BTN"));
}

FuturePtr<rt::Value> ProfileController::reportProfile(const std::optional<std::string>& facebookId)
{
    // The id is tested before the connection, so a missing or empty one gives GENERIC_ERROR even
    // when there is no server either.
    if (!facebookId || facebookId->empty())
        return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
    auto server = _game ? _game->serverCallManager() : nullptr;
    if (!server)
        return Future<rt::Value>::failed(rt::Value("NOT_CONNECTED_ERROR"));
    auto future = TriggerFuture<rt::Value>::create();
    server->reportProfile(userId(), *facebookId, ServerCallManager::futureToCallback(future));
    // This handler only logs. The caller gets the same future and has to deal with the failure
    // itself.
    future->onError(
        [](const Failure& failure) { Logger::warn("ProfileController.reportProfile", failure.toString()); });
    return future;
}

// Requests one page of songs. After merging it, onAdditionalSongDetailsReceived calls this method
// again, so a single call goes on page by page until the details report the end of the list for
// `type`, a reply fails, or a body has no `data`. The being-updated mark turns away other calls
// while a reply is awaited.
void ProfileController::fetchAdditionalSongDetails(const DetailsPtr& profileDetails, const std::string& type)
{
    if (!profileDetails)
        return;
    if (profileDetails->getHasReachedSongListEnd(type)) {
        if (profileDetails->getIsBeingUpdated())
            profileDetails->setIsBeingUpdated(false);
        return;
    }
    if (profileDetails->getIsBeingUpdated()) {
        Logger::debug("is being updated, cannot call it");
        return;
    }
    auto server = _game ? _game->serverCallManager() : nullptr;
    if (!server)
        return;
    Logger::debug("fetching additional songs");
    auto reply = TriggerFuture<rt::Value>::create();
    server->fetchAdditionalSongDetails(userId(), profileDetails->getId().value_or(""),
        profileDetails->getPagingNumber(), ServerCallManager::futureToCallback(reply));
    profileDetails->setIsBeingUpdated(true);
    std::weak_ptr<int> alive = _lifetime;
    // The lambda holds the details, so they live until the reply comes. If the controller is gone
    // the page is dropped, yet the mark is still cleared: the details are shared, and a mark left
    // behind would block later loading for their other holders.
    reply->onResult([this, alive, profileDetails, type](const Either<Failure, rt::Value>& result) {
        if (alive.lock())
            onAdditionalSongDetailsReceived(result, profileDetails, type);
        else
            profileDetails->setIsBeingUpdated(false);
    });
}

void ProfileController::onAdditionalSongDetailsReceived(
    const Either<Failure, rt::Value>& reply, const DetailsPtr& profileDetails, const std::string& type)
{
    // Whatever the outcome, the mark goes: a page that never merges must not refuse every later one.
    profileDetails->setIsBeingUpdated(false);
    if (reply.isLeft()) {
        Logger::warn("Profile Details", reply.left().toString());
        return;
    }
    const rt::Value& body = reply.right();
    // Without a `data` field there is nothing to merge, and returning here also ends the page
    // loop.
    if (!body.isObject() || !body.hasOwn("data"))
        return;
    rt::Value page = body;
    if (!body.get("data").isArray()) {
        Logger::error("Profile Details", "a page that is not a list is read as empty");
        // The body is rebuilt with an empty list and whichever of the three paging fields it had,
        // so the merge below gets a list in every case. For example, `{"data": null, "total": 40}`
        // becomes `{"total": 40, "data": []}`.
        page = rt::Value::newObject();
        for (const auto& key : {"total", "nextPage", "nextInCommonPage"}) {
            if (body.hasOwn(key))
                page.set(key, body.get(key));
        }
        page.set("data", rt::Value::newArray());
    }
    profileDetails->updateWithSongData(page);
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->updateLikedSongs();
    // This has to follow the merge, since the next request takes its paging number and its end
    // test from the updated details. The mark was cleared at the top of this method; otherwise the
    // call would be turned away as already in progress.
    fetchAdditionalSongDetails(profileDetails, type);
}

// A refused name fails the future with a code as its value. With `checkAvailability` false a good
// name completes with null and the server is not asked; with true the answer is the account
// service's own. updateProfile uses both forms in turn.
FuturePtr<rt::Value> ProfileController::validateUsername(const std::string& username, bool checkAvailability)
{
    // The local rules, then the reserved prefix, and only then the server: a "kiv_" name is
    // refused without asking whether it is free.
    std::string code = brim::AccountService::validateUsername(username, true);
    if (code != "success")
        return Future<rt::Value>::failed(rt::Value(code));
    if (hasReservedPrefix(username))
        return Future<rt::Value>::failed(rt::Value("ALREADY_TAKEN"));
    if (!checkAvailability)
        return Future<rt::Value>::completed(rt::Value::null());
    return brim::Brim::accountService().validateUsernameAndCheckAvailability(username);
}

// Starts from the current account, changes the user name and sends the result. The service's
// answer is replaced by null, so callers learn only whether the update succeeded.
FuturePtr<rt::Value> ProfileController::setUsername(const std::string& username)
{
    brim::BrimEditableProfile profile(brim::Brim::me());
    profile.setUserName(username);
    return brim::Brim::accountService().updateMeProfile(profile)->map([] { return rt::Value::null(); });
}

FuturePtr<rt::Value> ProfileController::setName(
    const std::optional<std::string>& firstName, const std::optional<std::string>& lastName)
{
    brim::BrimEditableProfile profile(brim::Brim::me());
    // An absent name is sent as an empty string; it does not mean "leave this name as it is".
    profile.setFirstName(TextUtil::capitalizeWords(firstName.value_or("")));
    profile.setLastName(TextUtil::capitalizeWords(lastName.value_or("")));
    return brim::Brim::accountService().updateMeProfile(profile)->map([] { return rt::Value::null(); });
}

FuturePtr<rt::Value> ProfileController::setDescription(const std::string& description)
{
    auto future = TriggerFuture<rt::Value>::create();
    auto server = _game ? _game->serverCallManager() : nullptr;
    if (!server) {
        future->fail(rt::Value("NOT_CONNECTED_ERROR"));
        return future;
    }
    std::weak_ptr<int> alive = _lifetime;
    server->updateUser(rt::Value::object({{"userId", userId()}, {"description", description}}),
        [this, alive, future](const rt::Value& body) {
            // An `error` field fails the call with its text, so `{"error": "TOO_LONG"}` gives
            // TOO_LONG. An exception while parsing gives SERVER_ERROR, and any other reply counts
            // as success.
            std::optional<std::string> error;
            try {
                rt::Value reply = rt::JSON::parse(body.isString() ? body.asString() : std::string());
                if (reply.isObject() && reply.hasOwn("error"))
                    error = reply.get("error").toString();
            } catch (const std::exception&) {
                error = "SERVER_ERROR";
            }
            if (error) {
                // Showing the error needs the controller, but failing the future does not. It is
                // failed in either case, because the chain in updateProfile waits on it and would
                // otherwise never reach its end.
                if (alive.lock())
                    handleGenericError(*error);
                future->fail(rt::Value(*error));
                return;
            }
            future->complete(rt::Value::null());
        });
    return future;
}

// Runs the edit in order: local name check, server name check, user name, description, then first
// and last name. Each step is a separate request and nothing is rolled back, so a failure at the
// description leaves the new user name saved.
FuturePtr<rt::Value> ProfileController::updateProfile(const DetailsPtr& profileDetails, const std::string& username,
    const std::string& description, const std::optional<std::string>& firstName,
    const std::optional<std::string>& lastName)
{
    std::weak_ptr<int> alive = _lifetime;
    IGame* game = _game;
    // The first pass applies the local rules only, so a name that breaks them fails before the
    // loading screen appears or a request is sent.
    auto chain = validateUsername(username, false)
                     ->chain([this, alive, game, username]() -> FuturePtr<rt::Value> {
                         // Each step tests `alive` again, because the controller can be destroyed
                         // while the previous step waits for its reply. A dead controller fails
                         // the chain instead of calling a method on it.
                         if (!alive.lock())
                             return Future<rt::Value>::failed();
                         if (game)
                             game->showLoadingScreen();
                         return validateUsername(username, true);
                     })
                     ->chain([this, alive, username]() -> FuturePtr<rt::Value> {
                         return alive.lock() ? setUsername(username) : Future<rt::Value>::failed();
                     })
                     ->chain([this, alive, description]() -> FuturePtr<rt::Value> {
                         return alive.lock() ? setDescription(description) : Future<rt::Value>::failed();
                     })
                     ->chain([this, alive, firstName, lastName]() -> FuturePtr<rt::Value> {
                         // With the flag off, the names passed in are ignored and the step
                         // succeeds, so the edit can still complete.
                         if (!GameConstants::isNatterlyOut)
                             return Future<rt::Value>::completed(rt::Value::null());
                         return alive.lock() ? setName(firstName, lastName) : Future<rt::Value>::failed();
                     });
    chain->onSuccess([profileDetails, description] {
        // Without the details the editor showed, there is nothing to bring up to date here.
        if (!profileDetails)
            return;
        // The shared details are changed only after all the steps have succeeded, so a failed edit
        // leaves them with the old description.
        profileDetails->setDescription(description);
        if (proxy())
            proxy()->setProfileDetails(profileDetails);
    });
    // Runs on success and on failure alike. It uses the copied `game`, not the controller, so the
    // loading screen is removed even if the controller has gone in the meantime.
    chain->onResult([game] {
        if (game)
            game->removeLoadingScreen();
    });
    // A failure from any step arrives here, not only one from the name checks. It is shown only
    // while the controller lives; the returned chain carries it to the caller regardless.
    chain->onError([this, alive](const Failure& failure) {
        if (alive.lock())
            handleUsernameValidationError(failure.toString());
    });
    return chain;
}

} // namespace brimble
