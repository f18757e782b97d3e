/*
 * Pairs a playlist's id with its title in a reflected record.
 */
#pragma once

#include "runtime/reflect/Reflection.h"

#include <string>

namespace brimble {

// A playlist a tournament is played on.
class LiveEventPlaylist : public rt::ScriptObject {
    RT_CLASS(LiveEventPlaylist)
public:
    LiveEventPlaylist() = default;
    LiveEventPlaylist(std::string id, std::string title)
        : _id(std::move(id))
        , _title(std::move(title))
    {
    }

    // LiveEvent::getPlaylistById matches on this id, and the first of two equal ids wins.
    const std::string& id() const { return _id; }
    const std::string& title() const { return _title; }

    std::string _id;
    std::string _title;
};

} // namespace brimble
