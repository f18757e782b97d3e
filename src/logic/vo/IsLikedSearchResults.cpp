/*
 * Looks a like id up in the reply map and scans its user list until the first match, so a miss
 * costs a pass over the whole list.
 */
#include "logic/vo/IsLikedSearchResults.h"

namespace brimble {

bool IsLikedSearchResults::isLikedId(std::string_view likeId, std::string_view userId) const
{
    if (!_fromBackEnd.isObject())
        return false;
    const rt::Value* users = _fromBackEnd.asObject()->find(likeId);
    if (!users || !users->isArray())
        return false;
    for (const auto& user : users->asArray()->items)
        if (user.isString() && user.asString() == userId)
            return true;
    return false;
}

} // namespace brimble
