/*
 * Fills playlist records from a raw server object, a Playlist or a FeaturedPlaylist, and derives
 * prices, lists and links from them on request. The filling methods write just what their source
 * supplies and leave the other fields alone, so filling a used record mixes old and new data. The
 * stored price is kept unchanged; getPrice() decides at each call whether the signed-in user pays
 * it.
 */
#include "logic/vo/Genre.h"

#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "logic/User.h"
#include "logic/ValueReader.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Playlist.h"
#include "media/Song.h"
#include "runtime/values/Error.h"

namespace brimble {

void Genre::createFromObject(const rt::Value& object)
{
    if (!object.isObject())
        throw rt::TypeError("a playlist is not an object");
    if (object.hasOwn("genreId"))
        _id = ValueReader::text(object.get("genreId"));
    if (object.hasOwn("genreName"))
        name = ValueReader::text(object.get("genreName"));
    if (object.hasOwn("price"))
        _price = object.get("price").toInt32();
    if (object.hasOwn("level"))
        user_xp = object.get("level").toInt32();
    if (object.hasOwn("locale")) {
        rt::Value locales = object.get("locale");
        // An explicit null passes and getLocales() later answers an empty list for it. On a throw,
        // the id, name, price and level read above are already set, while the fields below are
        // untouched.
        if (!locales.isArray() && !locales.isNull())
            throw rt::TypeError("the playlist's \"locale\" is not a list");
        _locales = locales;
    }
    if (object.hasOwn("createAt"))
        createdAt = object.get("createAt").toInt32();
    if (object.hasOwn("songs")) {
        // Created before the list test, so a "songs" member that is no list gives an empty song
        // list, and an absent one leaves the field as it was. Reading again replaces earlier songs
        // instead of appending.
        _songs.emplace();
        rt::Value songs = object.get("songs");
        if (songs.isArray()) {
            for (const auto& song : songs.asArray()->items)
                _songs->push_back(std::make_shared<Song>(song));
        }
    }
    if (object.hasOwn("picUrl"))
        _picUrl = ValueReader::text(object.get("picUrl"));
    if (object.hasOwn("activated"))
        _activated = object.get("activated").toBoolean();
}

void Genre::createFromPlaylist(const Playlist& playlist)
{
    _id = playlist.id();
    name = playlist.name();
    _price = playlist.price();
    _locales = playlist.locales();
    _picUrl = playlist.picUrl();
}

// Locales and picture are not touched: a record filled this way from new has neither.
void Genre::createFromFeaturePlaylist(const FeaturedPlaylist& featured)
{
    _id = featured.getId();
    name = featured.getName();
    _price = featured.getPrice();
}

std::shared_ptr<Genre> Genre::fromPlaylist(const Playlist& playlist)
{
    auto genre = std::make_shared<Genre>();
    genre->createFromPlaylist(playlist);
    return genre;
}

rt::Value Genre::getLocales() const
{
    return _locales.isArray() ? _locales : rt::Value::newArray();
}

std::int32_t Genre::getPrice() const
{
    IGame* game = IGame::instance();
    // Without a game or a signed-in user there are no free picks to count, so the stored price is
    // returned.
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    if (user && user->getNumberOfFreePlaylistsAvailable() > 0)
        return 0;
    return _price;
}

rt::Value Genre::toObject() const
{
    return rt::Value::object({{"genreId", _id ? rt::Value(*_id) : rt::Value::null()},
        {"genreName", name ? rt::Value(*name) : rt::Value::null()}});
}

std::optional<std::string> Genre::getOpenGraphUrl() const
{
    if (!_id || _id->empty())
        return std::nullopt;
    return getOpenGraphUrlFromId(*_id);
}

std::string Genre::getOpenGraphUrlFromId(std::string_view genreId)
{
    return GameConfig::OPEN_GRAPH_OBJECT_DIRECTORY_URL + "playlist/" + std::string(genreId) + "/";
}

} // namespace brimble
