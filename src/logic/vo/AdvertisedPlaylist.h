#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A playlist the game server advertises between challenges, as its interstitial shows it.
struct AdvertisedPlaylist {
    // The texts of whatever the server sent.
    std::string id;
    std::string name;
    // Cover file names, none when the member is no list.
    std::vector<std::string> albumPics;
    // None when the server sent no picture; empty when what it sent is no file name.
    std::optional<std::string> picUrl;
    std::optional<std::string> tracker;

    static constexpr std::string_view DROPPED = "the advertised playlist has no id or name";

    // None for an entry without an id or a name.
    static std::optional<AdvertisedPlaylist> fromJson(const rt::Value& entry);
    // The reply's playlists, a slot for each entry as it came: the interstitials take turns over
    // the list by position, and the turn of an unreadable entry shows nothing. None for a reply
    // without the list (logged under `logTitle`).
    static std::optional<std::vector<std::optional<AdvertisedPlaylist>>> listFromJson(
        const rt::Value& reply, std::string_view logTitle);
};

} // namespace brimble
