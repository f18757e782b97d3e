#pragma once

// The song-likes service's interface, kept to the operations the service locator calls.

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace brim {
class IFacebook;
}

namespace brimble {

class IsLikedSearchResults;

class ILikeManager {
public:
    using Callback = std::function<void(const rt::Value&)>;
    using ReadyCallback = std::function<void(const std::shared_ptr<IsLikedSearchResults>&)>;
    // The game server part of a like or an unlike, given the liked objects.
    using BackEndFunction = std::function<void(const rt::Value& objects)>;
    // The game server part of the liked-objects question.
    using IsLikedBackEndFunction = std::function<void(
        const std::string& userId, const rt::Value& objects, Callback callback, Callback failCallback)>;

    virtual ~ILikeManager() = default;

    virtual void setFacebookInterface(std::shared_ptr<brim::IFacebook> value) = 0;
    virtual void like(const rt::Value& object, BackEndFunction backEndFunction) = 0;
    virtual void unlike(const rt::Value& object, BackEndFunction backEndFunction) = 0;
    virtual void isLiked(const rt::Value& objects, const std::string& userId, IsLikedBackEndFunction backEndFunction)
        = 0;
    // Hands the results of the last question to the callback, now or when its answer comes.
    virtual void isLikedDataReady(ReadyCallback isReadyCallback) = 0;
};

} // namespace brimble
