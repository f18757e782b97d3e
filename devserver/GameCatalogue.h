#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;

// The game server's music catalogue: made-up playlists ("genres", ids "1", "2", ...) of made-up
// songs (ids "101", "102", ... for playlist 1), seeded into the state database on first use.
// Song samples and covers point at the storage service, which serves a tone for every song id.
// The shop's playlists are played too: each has the songs of one made-up playlist.
class GameCatalogue {
public:
    // `storageUrl`: the storage service's base URL, without a trailing slash.
    GameCatalogue(Database& database, std::string storageUrl);

    // The made-up playlists' records as the client reads them (id, name, price, cover, locales,
    // ...), in id order.
    std::vector<nlohmann::ordered_json> genres();
    // A made-up playlist's record, else the shop's record of that id.
    std::optional<nlohmann::ordered_json> genre(const std::string& genreId);
    // The playlist's songs in catalogue order, as song records with their sample URLs; a shop
    // playlist's are those of the made-up playlist it is mapped onto.
    std::vector<nlohmann::ordered_json> songs(const std::string& genreId);
    // The made-up playlists a new player owns from the start.
    std::vector<nlohmann::ordered_json> starterGenres();
    std::optional<nlohmann::ordered_json> song(const std::string& songId);
    // A playlist record's cover as a whole address: the records carry the cover's file name under
    // the storage's cover folder, as the client joins it to its own prefix, but the quiz and the
    // daily spin hand the client an address it loads as it stands.
    std::string coverUrl(const nlohmann::ordered_json& genre) const;
    // The cover as kept in what is stored for later days: its path under the storage
    // ("/images/facebook/<file>"), which holds from one start to the next where the storage's
    // address does not (its port is new each start); an address elsewhere as it stands.
    std::string coverPath(const nlohmann::ordered_json& genre) const;
    // The address the client loads for a kept picture: a path under the storage joined to this
    // start's storage address, an address of the storage of an earlier start (the same host on
    // another port, as boards stored whole held) moved onto this one's; any other as it stands.
    std::string storageAddress(const std::string& kept) const;

    static constexpr int SONGS_PER_GENRE = 12;

private:
    nlohmann::ordered_json songRecord(const nlohmann::ordered_json& row) const;
    std::optional<nlohmann::ordered_json> rowById(const char* table, const std::string& id);

    Database& _db;
    std::string _storage;
};

} // namespace devserver
