#pragma once

// Stand-in of the song-likes service, kept to the operations the start-up calls: it leaves the
// social network alone and hands every like, unlike and question to the game server part.

#include "music/ILikeManager.h"

#include <memory>

namespace brimble {

class LikeManager : public ILikeManager {
public:
    LikeManager() = default;

    void setFacebookInterface(std::shared_ptr<brim::IFacebook> value) override
    {
        _facebookInterface = std::move(value);
    }
    const std::shared_ptr<brim::IFacebook>& facebookInterface() const { return _facebookInterface; }

    void like(const rt::Value& object, BackEndFunction backEndFunction) override
    {
        if (backEndFunction)
            backEndFunction(rt::Value::array({object}));
    }
    void unlike(const rt::Value& object, BackEndFunction backEndFunction) override
    {
        if (backEndFunction)
            backEndFunction(rt::Value::array({object}));
    }
    // The answer goes nowhere yet: the song screens that read it bring the real service.
    void isLiked(const rt::Value& objects, const std::string& userId, IsLikedBackEndFunction backEndFunction) override
    {
        if (backEndFunction)
            backEndFunction(
                userId, objects, [](const rt::Value&) {}, [](const rt::Value&) {});
    }
    void isLikedDataReady(std::function<void()> isReadyCallback) override
    {
        if (isReadyCallback)
            isReadyCallback();
    }

private:
    std::shared_ptr<brim::IFacebook> _facebookInterface;
};

} // namespace brimble
