/*
 * Turns the server's reply into plain new-release records, one for each list entry and in the same
 * order. An entry that is not an object still yields a blank record, so positions match the reply.
 */
#include "logic/vo/NewReleasePlaylist.h"

#include "core/log/Logger.h"
#include "logic/vo/ReplyList.h"

namespace brimble {

NewReleasePlaylist NewReleasePlaylist::fromJson(const rt::Value& entry, std::string_view logTitle)
{
    NewReleasePlaylist playlist;
    if (!entry.isObject())
        return playlist;
    playlist.genreName = entry.get("genreName").toString();
    const rt::Value artists = entry.get("artists");
    if (artists.isArray()) {
        for (const auto& name : artists.asArray()->items)
            playlist.artists.push_back(name.toString());
    } else if (!artists.isNullish()) {
        // A missing or null member is accepted silently; another value that is no list is worth a
        // warning.
        Logger::warn(logTitle, "artists is not a list");
    }
    const rt::Value picture = entry.get("picUrl");
    if (picture.isString())
        playlist.picUrl = picture.asString();
    return playlist;
}

std::optional<std::vector<NewReleasePlaylist>> NewReleasePlaylist::listFromJson(
    const rt::Value& reply, std::string_view logTitle)
{
    auto list = replyList(reply, "playlists", logTitle);
    // None means the list could not be read, while an empty list gives an empty vector.
    if (!list)
        return std::nullopt;
    std::vector<NewReleasePlaylist> playlists;
    for (const auto& entry : list->items)
        playlists.push_back(fromJson(entry, logTitle));
    return playlists;
}

} // namespace brimble
