#pragma once

#include "runtime/values/Value.h"

#include <string_view>

namespace brimble {

// The liked states of one query: a map from a like id to the ids of the users who like it.
class IsLikedSearchResults {
public:
    IsLikedSearchResults() = default;

    // The map as read from the game server's reply (the music services' reader reads it, so that
    // the record itself needs no JSON reader), or one built elsewhere; kept as it is.
    void setBackendData(const rt::Value& value) { _fromBackEnd = value; }
    const rt::Value& backendData() const { return _fromBackEnd; }

    // Whether the list under the object's like id holds the user id as a text (a number never
    // matches); false for a missing id and for a member that is no list.
    template<typename Likeable> bool isLiked(const Likeable& object, std::string_view userId) const
    {
        return isLikedId(object.getBackEndLikeId(), userId);
    }
    bool isLikedId(std::string_view likeId, std::string_view userId) const;

private:
    rt::Value _fromBackEnd {rt::Value::null()};
};

} // namespace brimble
