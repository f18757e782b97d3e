#pragma once

#include "runtime/values/Value.h"

#include <string_view>
#include <tuple>
#include <utility>

namespace rt {

class SlabArena;

// For readers that build whole trees at once (a reply of a megabyte holds a hundred thousand
// values): each item and member is made in the place it keeps, without the moves the public
// constructors and setters cost, and a large object's index is built once at the end.
class ValueBuilder {
public:
    // Fills a slot that holds undefined, without the temporary Value (and its destructor call)
    // that assigning would cost for every item of a reply.
    static void setString(Value& slot, std::string_view s) { slot._v.emplace<std::string>(s); }

    // Appends a member whose name (a text to copy, or a string to move) the caller knows to be
    // new, its value made in place from the arguments of a Value constructor. Call finishMembers
    // once all are there; until then the object must not be read.
    template<typename Key, typename... Args> static void emplaceMember(Object& object, Key&& key, Args&&... args)
    {
        object._entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
            std::forward_as_tuple(std::forward<Args>(args)...));
    }
    static void finishMembers(Object& object) { object.indexAll(); }

    // While one lives, objects and arrays made or grown on this thread take the storage of their
    // members and items from the arena: for a reader building a reply, whose containers then
    // cost a bump each and free with their block.
    class MembersFromArena {
    public:
        explicit MembersFromArena(SlabArena& arena);
        MembersFromArena(const MembersFromArena&) = delete;
        MembersFromArena& operator=(const MembersFromArena&) = delete;
        ~MembersFromArena();

    private:
        SlabArena* _previous;
    };
};

} // namespace rt
