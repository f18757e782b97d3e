#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

// A social-network friend as the session's friends array holds it (an object with "id",
// "firstName", "lastName", "pictureUrl" and the challenge marks), read the way the friend record
// reads it. Entries are compared by identity: two friends of one name are two entries.
class FriendEntry {
public:
    FriendEntry() = delete;

    // Whether the value is a friend record at all; anything else is left alone by the lists.
    static bool isFriend(const rt::Value& entry) { return entry.isObject(); }
    static bool same(const rt::Value& a, const rt::Value& b)
    {
        return a.isObject() && b.isObject() && a.asObject() == b.asObject();
    }
    static std::string id(const rt::Value& entry) { return text(entry, "id"); }
    static std::string firstName(const rt::Value& entry) { return text(entry, "firstName"); }
    static std::string fullName(const rt::Value& entry);
    static std::string playingName(const rt::Value& entry);
    static std::optional<std::string> pictureUrl(const rt::Value& entry);
    static bool isPlaying(const rt::Value& entry) { return flag(entry, "isPlaying"); }
    static bool isPlayingAgainstUser(const rt::Value& entry) { return flag(entry, "isPlayingAgainstUser"); }
    static bool isUserWaitingForHisTurn(const rt::Value& entry) { return flag(entry, "isWaitingForHisTurn"); }
    static bool isVip(const rt::Value& entry) { return flag(entry, "isVip"); }

private:
    static std::string text(const rt::Value& entry, const char* key);
    static bool flag(const rt::Value& entry, const char* key);
};

} // namespace brimble
