#pragma once

// Stand-in of the song-likes service, kept to the operations the start-up and the result screen
// call: it leaves the social network alone and hands every like, unlike and question to the game
// server part; the answer to a question is kept as the results of that question.

#include "app/log/Logger.h"
#include "music/ILikeManager.h"
#include "music/IsLikedSearchResults.h"
#include "runtime/json/JSON.h"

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
    // `objects` holds the like ids. The results of an earlier question and a callback waiting for
    // them are dropped: only the answer to this question counts.
    void isLiked(const rt::Value& objects, const std::string& userId, IsLikedBackEndFunction backEndFunction) override
    {
        _results.reset();
        _callback = nullptr;
        auto generation = ++_generation;
        std::weak_ptr<int> alive = _alive;
        if (backEndFunction)
            backEndFunction(
                userId, objects,
                [this, alive, generation](const rt::Value& data) {
                    if (!alive.expired() && generation == _generation)
                        processDataFromBackend(data);
                },
                [](const rt::Value&) {});
    }
    void isLikedDataReady(ReadyCallback isReadyCallback) override
    {
        if (_results) {
            if (isReadyCallback)
                isReadyCallback(_results);
            return;
        }
        _callback = std::move(isReadyCallback);
    }

    // The game server's answer, as text or already read: an object from like id to the ids of the
    // users that like it. Any other answer is logged and read as no like at all.
    void processDataFromBackend(const rt::Value& data)
    {
        rt::Value map = data;
        if (data.isString()) {
            try {
                map = rt::JSON::parse(data.asString());
            } catch (const std::exception&) {
                map = rt::Value();
            }
        }
        if (!isMapOfLists(map)) {
            Logger::warn("LikeManager", "the liked-songs answer is not a map of user lists");
            map = rt::Value::null();
        }
        _results = std::make_shared<IsLikedSearchResults>();
        _results->setBackendData(map);
        if (auto callback = std::move(_callback)) {
            _callback = nullptr;
            callback(_results);
        }
    }
    const std::shared_ptr<IsLikedSearchResults>& results() const { return _results; }

private:
    static bool isMapOfLists(const rt::Value& map)
    {
        if (!map.isObject() || map.isArray())
            return false;
        for (const auto& key : map.asObject()->keys())
            if (!map.get(key).isArray())
                return false;
        return true;
    }

    std::shared_ptr<brim::IFacebook> _facebookInterface;
    std::shared_ptr<IsLikedSearchResults> _results;
    ReadyCallback _callback;
    unsigned _generation {0};
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
