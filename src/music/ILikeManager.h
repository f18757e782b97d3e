#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace brim {
class IFacebook;
}

namespace brimble {

class ILikeableObject;
class IsLikedSearchResults;

// The song-likes service that Game holds: likes and unlikes go to the game server and, while the
// player is logged in there, to the social network; liked states are asked of the game server.
class ILikeManager {
public:
    using Callback = std::function<void(const rt::Value&)>;
    using ReadyCallback = std::function<void(const std::shared_ptr<IsLikedSearchResults>&)>;
    // The game server part of a like or an unlike, given the like ids.
    using BackEndFunction = std::function<void(const rt::Value& objects)>;
    // The game server part of a liked-state query: the user, the like ids, the reply's handler
    // (given the reply text) and the failure's.
    using IsLikedBackEndFunction = std::function<void(
        const std::string& userId, const rt::Value& objects, Callback callback, Callback failCallback)>;

    virtual ~ILikeManager() = default;

    virtual void setFacebookInterface(std::shared_ptr<brim::IFacebook> value) = 0;
    // `objects` holds the like ids of the objects asked about, in order.
    virtual void isLiked(const rt::Value& objects, const std::string& userId, IsLikedBackEndFunction backEndFunction)
        = 0;
    // Hands the results of the last query to the callback, now or when its reply comes.
    virtual void isLikedDataReady(ReadyCallback isReadyCallback) = 0;
    virtual void like(const std::shared_ptr<ILikeableObject>& object, BackEndFunction backEndFunction) = 0;
    virtual void unlike(const std::shared_ptr<ILikeableObject>& object, BackEndFunction backEndFunction) = 0;
};

} // namespace brimble
