/*
 * Turns the server's playlist entries into records. An entry must have an id and a name that are
 * not null; covers, picture and tracker are optional. The list reader keeps a slot for an entry
 * that cannot be read.
 */
#include "logic/vo/AdvertisedPlaylist.h"

#include "logic/vo/ReplyList.h"

namespace brimble {

std::optional<AdvertisedPlaylist> AdvertisedPlaylist::fromJson(const rt::Value& entry)
{
    if (!entry.isObject() || entry.get("id").isNullish() || entry.get("name").isNullish())
        return std::nullopt;
    AdvertisedPlaylist playlist;
    playlist.id = entry.get("id").toString();
    playlist.name = entry.get("name").toString();
    const rt::Value covers = entry.get("albumPics");
    if (covers.isArray())
        for (const auto& cover : covers.asArray()->items)
            playlist.albumPics.push_back(cover.toString());
    // The key's presence is tested apart from its type: no picUrl leaves the optional unset, while
    // a null or a number gives an empty string.
    if (entry.hasOwn("picUrl")) {
        const rt::Value picture = entry.get("picUrl");
        playlist.picUrl = picture.isString() ? picture.asString() : std::string();
    }
    if (entry.hasOwn("tracker"))
        playlist.tracker = entry.get("tracker").toString();
    return playlist;
}

std::optional<std::vector<std::optional<AdvertisedPlaylist>>> AdvertisedPlaylist::listFromJson(
    const rt::Value& reply, std::string_view logTitle)
{
    auto list = replyList(reply, "playlists", logTitle);
    if (!list)
        return std::nullopt;
    return readReplySlots<AdvertisedPlaylist>(*list, logTitle);
}

} // namespace brimble
