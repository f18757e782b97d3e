#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class FeaturedPlaylist;
class Playlist;
class Song;

// A playlist as the game server describes it in game records: the player's collection, other
// players' profiles, the playlists offered at a challenge's start. A plain record owned by its holder.
class Genre {
public:
    static constexpr std::int32_t MAX_GENRES = 3;
    static constexpr std::string_view SPECIAL_PLAYLIST_PREFIX = "special-";

    Genre() = default;

    // Fills the record key by key from a server object; a key that is absent leaves its field.
    // Throws rt::TypeError when "locale" is there but not a list (the record is then incomplete).
    void createFromObject(const rt::Value& object);
    void createFromPlaylist(const Playlist& playlist);
    void createFromFeaturePlaylist(const FeaturedPlaylist& featured);
    static std::shared_ptr<Genre> fromPlaylist(const Playlist& playlist);

    const std::optional<std::string>& getId() const { return _id; }
    const std::optional<std::string>& getName() const { return name; }
    const std::optional<std::vector<std::shared_ptr<Song>>>& getSongs() const { return _songs; }
    const std::optional<std::string>& getPicUrl() const { return _picUrl; }
    std::int32_t getSentNumber() const { return sentNumber; }
    void setSentNumber(std::int32_t value) { sentNumber = value; }
    std::int32_t getXp() const { return user_xp; }
    void setXp(std::int32_t value) { user_xp = value; }
    bool isOwned() const { return _owned; }
    void setIsOwned(bool value) { _owned = value; }
    bool isActivated() const { return _activated; }
    void setActivated(bool value) { _activated = value; }
    void activate() { _activated = true; }
    void deactivate() { _activated = false; }
    // The region codes, or a new empty list when none came.
    rt::Value getLocales() const;
    // 0 while the signed-in player may still pick a playlist for free; the price otherwise.
    std::int32_t getPrice() const;
    // {"genreId", "genreName"}.
    rt::Value toObject() const;
    // Null without an id.
    std::optional<std::string> getOpenGraphUrl() const;
    static std::string getOpenGraphUrlFromId(std::string_view genreId);

    std::optional<std::string> _id;
    std::optional<std::string> name;
    std::int32_t createdAt {0};
    std::int32_t sentNumber {0};
    bool _owned {false};
    bool _activated {false};
    std::int32_t _price {0};
    std::int32_t user_xp {0};
    rt::Value _locales;
    std::optional<std::vector<std::shared_ptr<Song>>> _songs;
    std::optional<std::string> _picUrl;
};

} // namespace brimble
