/*
 * Reads a friend's names, picture address and marks out of a dynamic value; one that is not an
 * object gives empty text, no picture address and false marks.
 */
#include "ui/screens/friends/FriendEntry.h"

#include "logic/User.h"

namespace brimble {

std::string FriendEntry::playingName(const rt::Value& entry)
{
    return User::getFbName(firstName(entry), text(entry, "lastName"));
}

std::optional<std::string> FriendEntry::pictureUrl(const rt::Value& entry)
{
    rt::Value url = entry.isObject() ? entry.get("pictureUrl") : rt::Value();
    if (url.isNullish())
        return std::nullopt;
    return url.toString();
}

std::string FriendEntry::text(const rt::Value& entry, const char* key)
{
    // Read in place: the lists read every friend's name on each rebuild.
    const rt::Value* value = entry.isObject() ? entry.asObject()->find(key) : nullptr;
    if (!value || value->isNullish())
        return {};
    return value->isString() ? value->asString() : value->toString();
}

std::string FriendEntry::fullName(const rt::Value& entry)
{
    // The space goes in even when a part is missing, so a friend with only the first name "Ann"
    // reads "Ann " and an empty record reads as one space.
    std::string name = firstName(entry);
    name += ' ';
    name += text(entry, "lastName");
    return name;
}

bool FriendEntry::flag(const rt::Value& entry, const char* key)
{
    return entry.isObject() && entry.get(key).toBoolean();
}

} // namespace brimble
