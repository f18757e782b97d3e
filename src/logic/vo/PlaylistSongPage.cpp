/*
 * Turns a server reply into a page of songs: fromJson checks the reply and reads its flags, while
 * songsFromValue reads the list and can also be used alone.
 */
#include "logic/vo/PlaylistSongPage.h"

#include "core/log/Logger.h"
#include "media/Song.h"

namespace brimble {

std::optional<PlaylistSongPage> PlaylistSongPage::fromJson(const rt::Value& reply, std::string_view logTitle)
{
    // A reply that is no object ends in the same error as a bad list, so the flags below are read
    // from an object only.
    auto songs = reply.isObject() ? songsFromValue(reply.get("songs")) : std::nullopt;
    if (!songs) {
        Logger::error(logTitle, "the page's \"songs\" is not a list");
        return std::nullopt;
    }
    PlaylistSongPage page;
    page.songs = std::move(*songs);
    page.hasReachedEnd = reply.get("hasReachedEnd").toBoolean();
    page.looping = reply.hasOwn("looping") && reply.get("looping").toBoolean();
    return page;
}

std::optional<std::vector<std::shared_ptr<Song>>> PlaylistSongPage::songsFromValue(const rt::Value& songs)
{
    if (!songs.isArray())
        return std::nullopt;
    std::vector<std::shared_ptr<Song>> read;
    for (const auto& item : songs.asArray()->items)
        if (item.isObject())
            read.push_back(std::make_shared<Song>(item));
    return read;
}

} // namespace brimble
