#pragma once

// The player's likes of songs and playlists: each like, unlike and liked-state query goes to the
// social network through the like manager and on to the game server with the network's token.

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Value;
}

namespace brimble {

class Game;
class IBBFacebook;
class ILikeManager;
class ILikeableObject;
class IsLikedSearchResults;

class GameLikes : public std::enable_shared_from_this<GameLikes> {
public:
    using DataCallback = std::function<void(const rt::Value&)>;

    // The player and the game server are read through the game, which outlives the likes; an
    // answer of the social network that comes once they are gone goes no further.
    GameLikes(Game& game, const std::shared_ptr<IBBFacebook>& facebookInterface);
    ~GameLikes();
    GameLikes(const GameLikes&) = delete;
    GameLikes& operator=(const GameLikes&) = delete;

    void like(const std::shared_ptr<ILikeableObject>& object);
    void unlike(const std::shared_ptr<ILikeableObject>& object);
    // Asks about the user's likes, and the player's own too when the user is someone else.
    void isLiked(const rt::Value& objects, const std::string& userId);
    void isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> isReadyCallback);

private:
    void isLikedOnBackend(
        const std::string& userId, const rt::Value& objects, DataCallback callback, DataCallback failCallback);
    std::string accessToken() const;

    Game& _game;
    std::shared_ptr<IBBFacebook> _facebookInterface;
    std::shared_ptr<ILikeManager> _likeManager;
};

} // namespace brimble
