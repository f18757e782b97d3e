#pragma once

// Stand-in of the song likes lookup, kept to what the profiles read: which users like which song.

#include "runtime/values/Value.h"

#include <string_view>

namespace brimble {

class IsLikedSearchResults {
public:
    IsLikedSearchResults() = default;

    // A map from a song's like id to the list of user ids that like it.
    void setBackendData(const rt::Value& value) { _data = value; }
    const rt::Value& backendData() const { return _data; }
    // Whether the list under the object's like id holds the user id.
    template<typename Likeable> bool isLiked(const Likeable& object, std::string_view userId) const
    {
        rt::Value users = _data.isObject() ? _data.get(object.getBackEndLikeId()) : rt::Value();
        if (!users.isArray())
            return false;
        for (const auto& user : users.asArray()->items) {
            if (user.isString() && user.asString() == userId)
                return true;
        }
        return false;
    }

private:
    rt::Value _data {rt::Value::null()};
};

} // namespace brimble
