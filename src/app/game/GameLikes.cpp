/*
 * Hands the player's likes, unlikes and liked-state queries to a like manager built on the social
 * network, and gives it the callbacks that carry them on to the game server. These callbacks hold
 * a weak reference, so the GameLikes must be owned by a shared_ptr, and they do nothing once it is
 * destroyed. The user id and the access token are read when a callback runs, not when the request
 * is made.
 */
#include "app/game/GameLikes.h"

#include "app/game/Game.h"
#include "core/seams/IBBFacebook.h"
#include "logic/ServerCallManager.h"
#include "music/LikeManager.h"
#include "runtime/values/Value.h"
#include "ui/generic/Subscriptions.h"

#include <utility>

namespace brimble {

GameLikes::GameLikes(Game& game, const std::shared_ptr<IBBFacebook>& facebookInterface)
    : _game(game)
    , _facebookInterface(facebookInterface)
{
    auto likeManager = std::make_shared<LikeManager>();
    likeManager->setFacebookInterface(_facebookInterface);
    _likeManager = likeManager;
}

GameLikes::~GameLikes() = default;

void GameLikes::like(const std::shared_ptr<ILikeableObject>& object)
{
    _likeManager->like(object, [self = weakSelf(this)](const rt::Value& objects) {
        if (auto likes = self.lock())
            likes->_game.serverCallManager()->like(objects, likes->_game.getUserId(), likes->accessToken());
    });
}

void GameLikes::unlike(const std::shared_ptr<ILikeableObject>& object)
{
    _likeManager->unlike(object, [self = weakSelf(this)](const rt::Value& objects) {
        if (auto likes = self.lock())
            likes->_game.serverCallManager()->unlike(objects, likes->_game.getUserId(), likes->accessToken());
    });
}

void GameLikes::isLiked(const rt::Value& objects, const std::string& userId)
{
    _likeManager->isLiked(objects, userId,
        [self = weakSelf(this)](
            const std::string& user, const rt::Value& liked, DataCallback callback, DataCallback fail) {
            if (auto likes = self.lock())
                likes->isLikedOnBackend(user, liked, std::move(callback), std::move(fail));
        });
}

void GameLikes::isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> isReadyCallback)
{
    _likeManager->isLikedDataReady(std::move(isReadyCallback));
}

void GameLikes::isLikedOnBackend(
    const std::string& userId, const rt::Value& objects, DataCallback callback, DataCallback failCallback)
{
    std::string ownId = _game.getUserId();
    // Keeps the player's own id from being listed twice: for the player "me", a query for "me"
    // asks about ["me"] and one for "friend" asks about ["friend", "me"].
    rt::Value users = userId == ownId ? rt::Value::array({userId}) : rt::Value::array({userId, ownId});
    _game.serverCallManager()->getLikedObjects(
        users, objects, accessToken(), std::move(callback), std::move(failCallback));
}

std::string GameLikes::accessToken() const
{
    // Without a token the server call still goes out, with an empty string in its place.
    return _facebookInterface->getAccessToken().value_or(std::string());
}

} // namespace brimble
