/*
 * Carries likes, unlikes and liked-state queries between the game, its server and the social
 * network. The server's part is passed in as a function by the caller, so this code decides only
 * when it runs and with which ids. A query goes through isLiked(), its reply through
 * processDataFromBackend(), and the parsed set then reaches the callback left with
 * isLikedDataReady(). An unlike on the social network takes two steps, because the id of the like
 * to delete has to be learned from a reply first.
 */
#include "music/LikeManager.h"

#include "brimsdk/anes/IFacebook.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "media/ILikeableObject.h"
#include "media/Song.h"
#include "music/json/JSONOld.h"
#include "music/json/JSONParseError.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

constexpr std::string_view TAG = "[LikeManager]";

// Without a running game the event is dropped silently.
void logEvent(std::string_view name, const std::string& likeId)
{
    if (auto* game = IGame::instance())
        game->logEvent(std::string(name), rt::Value::object({{"SongId", likeId}}));
}

// Accepts ASCII letters, digits and "_" and refuses an empty id. "1234_5678" passes, while
// "me/feed" fails at "/" and "1?x=y" at "?".
bool isActionId(std::string_view id)
{
    if (id.empty())
        return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// True needs both an interface and a login, so callers may use _facebook without a null check
// after it.
bool LikeManager::isFacebookEnabled() const
{
    return _facebook && _facebook->isLogIn();
}

void LikeManager::isLiked(const rt::Value& objects, const std::string& userId, IsLikedBackEndFunction backEndFunction)
{
    // The old set and the waiting callback go before the server is asked, since the server part
    // may answer at once. A callback for this query must therefore be registered after isLiked(),
    // or it is lost here.
    _results.reset();
    _callback = nullptr;
    // Each query captures its own number. If query 1 answers after query 2 was asked, 1 no longer
    // equals _query and the reply is dropped.
    const unsigned query = ++_query;
    std::weak_ptr<int> alive = _alive;
    if (!backEndFunction)
        return;
    backEndFunction(
        userId, objects,
        [this, alive, query](const rt::Value& data) {
            // The alive check has to come first: _query is a member and must not be read once the
            // manager is gone.
            if (!alive.expired() && query == _query)
                processDataFromBackend(data);
        },
        [this, alive](const rt::Value& evt) {
            if (!alive.expired())
                onFail(evt);
        });
}

// With results at hand the callback runs before this returns and is not kept. Otherwise it
// replaces the one waiting, so a single callback at most is pending.
void LikeManager::isLikedDataReady(ReadyCallback isReadyCallback)
{
    if (_results) {
        if (isReadyCallback)
            isReadyCallback(_results);
        return;
    }
    _callback = std::move(isReadyCallback);
}

void LikeManager::processDataFromBackend(const rt::Value& data)
{
    auto results = std::make_shared<IsLikedSearchResults>();
    try {
        results->setBackendData(JSONOld::decode(data.isString() ? data.asString() : data.toString(), true));
    } catch (const JSONParseError& error) {
        // No results: the waiting callback keeps waiting for a readable reply.
        Logger::error(TAG, std::string("unreadable liked-state reply: ") + error.what());
        return;
    }
    // An array is refused as well, because the set is looked up by like id. The empty object put
    // in its place still counts as a result and releases the waiting callback.
    if (!results->backendData().isObject() || results->backendData().isArray()) {
        Logger::warn(TAG, "the liked-state reply is not an object: no song is liked");
        results->setBackendData(rt::Value::newObject());
    }
    _results = std::move(results);
    // The member is cleared before the callback runs, so one registration is called once. The
    // explicit null is needed because a moved-from std::function is left in an unspecified state.
    if (auto callback = std::move(_callback)) {
        _callback = nullptr;
        callback(_results);
    }
}

void LikeManager::onFail(const rt::Value& evt)
{
    Logger::warn("[LikeManager] call failed : " + evt.toString());
}

void LikeManager::like(const std::shared_ptr<ILikeableObject>& object, BackEndFunction backEndFunction)
{
    if (!object)
        return;
    const std::string likeId = object->getBackEndLikeId();
    if (isFacebookEnabled()) {
        logEvent("Song Liked On Facebook", likeId);
        // The null callback means that the outcome of the post is not looked at. An object without
        // an Open Graph URL is posted with an empty string.
        _facebook->likeOnFacebookAction(std::string(OG_LIKES),
            rt::Value::object({{"object", object->getOpenGraphUrl().value_or(std::string())}}), nullptr);
    }
    logEvent("Song Liked On BackEnd", likeId);
    if (backEndFunction)
        backEndFunction(rt::Value::array({likeId}));
    // Only a Song is entered in the profile; another likeable object stops at the server part.
    if (auto* profile = ProfileController::instance())
        if (auto song = std::dynamic_pointer_cast<Song>(object))
            profile->updateUserWithLike(song);
}

void LikeManager::unlike(const std::shared_ptr<ILikeableObject>& object, BackEndFunction backEndFunction)
{
    if (!object)
        return;
    const std::string likeId = object->getBackEndLikeId();
    if (isFacebookEnabled()) {
        logEvent("Song Unliked On Facebook", likeId);
        // Copied into the callback because the reply may come after the object is gone, and the
        // log line there names the URL.
        const std::string openGraphUrl = object->getOpenGraphUrl().value_or(std::string());
        std::weak_ptr<int> alive = _alive;
        // Posting the like again is refused with the id of the like that exists, which is then
        // deleted.
        _facebook->likeOnFacebookAction(std::string(OG_LIKES), rt::Value::object({{"object", openGraphUrl}}),
            [this, alive, openGraphUrl](const rt::Value& reply) {
                if (!alive.expired())
                    onUnlikeRepost(reply, openGraphUrl);
            });
    }
    logEvent("Song Unliked On BackEnd", likeId);
    if (backEndFunction)
        backEndFunction(rt::Value::array({likeId}));
    // The profile is changed at once by id, without waiting for either service to confirm.
    if (auto* profile = ProfileController::instance())
        profile->updateUserWithUnLike(likeId);
}

// Splits the message at each colon and takes the second piece, trimmed. "a: 42 :b:c" gives "a", "
// 42 ", "b" and "c", hence "42". A message without a colon, or an error that is no object, yields
// one piece and so no id.
std::optional<std::string> LikeManager::actionIdFromError(const rt::Value& error)
{
    const std::string message = error.isObject() ? error.get("message").toString() : std::string();
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = message.find(':', start);
        pieces.push_back(message.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (pieces.size() < 2)
        return std::nullopt;
    std::string id = rt::trim(pieces[1]);
    if (!isActionId(id))
        return std::nullopt;
    return id;
}

void LikeManager::onUnlikeRepost(const rt::Value& reply, const std::string& openGraphUrl)
{
    // The interface may have been replaced by null between the post and its reply.
    if (!_facebook)
        return;
    if (reply.isObject() && reply.hasOwn("error")) {
        if (auto id = actionIdFromError(reply.get("error")))
            _facebook->unlikeOnFacebookAction(*id);
        else
            Logger::error(TAG, "no like action id in the refusal: " + reply.get("error").get("message").toString());
        return;
    }
    Logger::error("Something went wrong, cannot unlike song with OG url = " + openGraphUrl, "unlike");
    // The post made a new like: take it back too, so that the unlike holds.
    const rt::Value id = reply.isObject() ? reply.get("id") : rt::Value();
    // The id goes through the same check as one read from a refusal before anything is deleted.
    if (id.isString() && isActionId(id.asString()))
        _facebook->unlikeOnFacebookAction(id.asString());
}

} // namespace brimble
