/*
 * Reads the home's friend slots from a server reply or from a bare list, with one filter for both.
 */
#include "logic/vo/DisplayedFriends.h"

#include "logic/vo/ReplyList.h"

namespace brimble {

std::optional<DisplayedFriends> DisplayedFriends::fromJson(const rt::Value& reply, std::string_view logTitle)
{
    auto list = replyList(reply, "display", logTitle);
    return list ? fromValue(rt::Value(list)) : std::nullopt;
}

std::optional<DisplayedFriends> DisplayedFriends::fromValue(const rt::Value& slots)
{
    if (!slots.isArray())
        return std::nullopt;
    DisplayedFriends read;
    // Skipping an entry moves later ones up: "12", 7, "bestMatch" gives two slots. An empty list
    // gives a result without slots, not none.
    for (const auto& slot : slots.asArray()->items)
        if (slot.isString())
            read.slots.push_back(slot.asString());
    return read;
}

} // namespace brimble
