#include "GameCatalogue.h"

#include "Database.h"
#include "GameShop.h"

#include <algorithm>
#include <array>

namespace devserver {

using json = nlohmann::ordered_json;

namespace {

struct SeedGenre {
    const char* name;
    int price;
    const char* locale;
};

// Made-up playlists; the first ones are cheap so that a new player can buy one.
constexpr std::array<SeedGenre, 8> seedGenres {{
    {"Pop Parade", 100, "en_US"},
    {"Rock Relics", 100, "en_US"},
    {"Neon Eighties", 150, "en_US"},
    {"Rhyme Street", 150, "en_US"},
    {"Dusty Roads", 200, "en_US"},
    {"Floor Fillers", 200, "en_GB"},
    {"Quiet Corners", 250, "en_GB"},
    {"Blue Lounge", 250, "special-fr_FR"},
}};

// The playlists a new player starts with: the dearer ones, so the cheap ones are left to buy.
constexpr std::array<const char*, 4> STARTER_GENRES {"5", "6", "7", "8"};

constexpr std::array<const char*, 12> adjectives {"Silver", "Paper", "Midnight", "Golden", "Electric", "Velvet",
    "Broken", "Lucky", "Crimson", "Hollow", "Wild", "Quiet"};
constexpr std::array<const char*, 12> nouns {
    "Harbor", "Lantern", "Echo", "Comet", "River", "Mirror", "Garden", "Engine", "Signal", "Orchard", "Meadow", "Tide"};

void seed(Database& db)
{
    db.exec(
        "CREATE TABLE IF NOT EXISTS game_genres (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price INTEGER NOT NULL, "
        "locale TEXT NOT NULL, created INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS game_songs (id INTEGER PRIMARY KEY, genre_id INTEGER NOT NULL, "
        "position INTEGER NOT NULL, artist TEXT NOT NULL, title TEXT NOT NULL)");
    if (!db.query("SELECT id FROM game_genres LIMIT 1").empty())
        return;
    for (size_t g = 0; g < seedGenres.size(); ++g) {
        int64_t genreId = static_cast<int64_t>(g) + 1;
        db.run("INSERT OR IGNORE INTO game_genres (id, name, price, locale, created) VALUES (?, ?, ?, ?, ?)",
            nlohmann::json::array({genreId, seedGenres[g].name, seedGenres[g].price, seedGenres[g].locale,
                1735689600 + genreId * 86400}));
        for (int s = 0; s < GameCatalogue::SONGS_PER_GENRE; ++s) {
            // Every song of a playlist has its own artist and title, so that choices never repeat.
            size_t a = (g + static_cast<size_t>(s)) % adjectives.size();
            size_t n = (g * 5 + static_cast<size_t>(s) * 7) % nouns.size();
            std::string artist = std::string("The ") + adjectives[a] + " " + nouns[(n + 3) % nouns.size()] + "s";
            std::string title
                = std::string(adjectives[(a + 5) % adjectives.size()]) + " " + nouns[n] + " " + std::to_string(s + 1);
            db.run("INSERT OR IGNORE INTO game_songs (id, genre_id, position, artist, title) VALUES (?, ?, ?, ?, ?)",
                nlohmann::json::array({genreId * 100 + s + 1, genreId, s, artist, title}));
        }
    }
}

// Ids are decimal numbers of a sensible size; anything else names nothing.
std::optional<int64_t> numericId(const std::string& id)
{
    if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(id);
}

} // namespace

GameCatalogue::GameCatalogue(Database& database, std::string storageUrl)
    : _db(database)
    , _storage(std::move(storageUrl))
{
    seed(_db);
}

namespace {

json genreRecord(const json& row)
{
    std::string id = std::to_string(row["id"].get<int64_t>());
    json locales = json::array({row["locale"]});
    json genre;
    // The members of the player's playlists and of the catalogue's playlists, both spellings of
    // the creation time included ("createAt" in player records).
    genre["genreId"] = id;
    genre["genreName"] = row["name"];
    genre["price"] = row["price"];
    genre["basePrice"] = row["price"];
    // Each playlist its own cover, drawn for its id as the client draws one it has no picture for.
    genre["picUrl"] = "cover" + id + ".png";
    genre["locale"] = locales;
    genre["locales"] = locales;
    genre["international"] = false;
    genre["categories"] = json::array({"all"});
    genre["buyCount"] = 0;
    genre["createAt"] = row["created"];
    genre["createdAt"] = row["created"];
    return genre;
}

} // namespace

std::string GameCatalogue::coverUrl(const json& genre) const
{
    return storageAddress(coverPath(genre));
}

std::string GameCatalogue::coverPath(const json& genre) const
{
    std::string picture
        = genre.contains("picUrl") && genre["picUrl"].is_string() ? genre["picUrl"].get<std::string>() : "";
    if (picture.empty() || picture.find("://") != std::string::npos)
        return picture;
    return "/images/facebook/" + picture;
}

namespace {

// The scheme and host of an address ("https://127.0.0.1:4711/x" -> "https://127.0.0.1"), where
// its path starts (npos for none); empty when it is no address with a port.
std::string originWithoutPort(const std::string& address, size_t& pathAt)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return "";
    pathAt = address.find('/', scheme + 3);
    const std::string origin = address.substr(0, pathAt);
    const size_t colon = origin.rfind(':');
    if (colon == std::string::npos || colon <= scheme + 3 || colon + 1 == origin.size()
        || !std::all_of(origin.begin() + static_cast<std::ptrdiff_t>(colon) + 1, origin.end(),
            [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    return origin.substr(0, colon);
}

} // namespace

std::string GameCatalogue::storageAddress(const std::string& kept) const
{
    if (kept.starts_with("/") && !kept.starts_with("//"))
        return _storage + kept;
    size_t pathAt = std::string::npos;
    size_t ownPathAt = std::string::npos;
    const std::string origin = originWithoutPort(kept, pathAt);
    if (!origin.empty() && pathAt != std::string::npos && kept.compare(pathAt, 8, "/images/") == 0
        && origin == originWithoutPort(_storage, ownPathAt))
        return _storage + kept.substr(pathAt);
    return kept;
}

std::vector<json> GameCatalogue::genres()
{
    std::vector<json> out;
    for (const auto& row : _db.query("SELECT * FROM game_genres ORDER BY id"))
        out.push_back(genreRecord(row));
    return out;
}

std::optional<json> GameCatalogue::genre(const std::string& genreId)
{
    if (auto row = rowById("game_genres", genreId))
        return genreRecord(*row);
    auto shop = GameShop(_db).playlist(genreId);
    if (!shop)
        return std::nullopt;
    // The members a quiz and a player's playlist read that the shop's records leave out.
    json record = *shop;
    if (!record.contains("locale") && record.contains("locales"))
        record["locale"] = record["locales"];
    if (!record.contains("createAt") && record.contains("createdAt"))
        record["createAt"] = record["createdAt"];
    return record;
}

std::vector<json> GameCatalogue::starterGenres()
{
    std::vector<json> out;
    for (const char* id : STARTER_GENRES) {
        if (auto genre = this->genre(id)) {
            (*genre)["level"] = 0;
            (*genre)["activated"] = true;
            out.push_back(*genre);
        }
    }
    return out;
}

std::optional<json> GameCatalogue::rowById(const char* table, const std::string& id)
{
    auto number = numericId(id);
    if (!number)
        return std::nullopt;
    // The table name is one of ours.
    auto rows = _db.query(std::string("SELECT * FROM ") + table + " WHERE id = ?", nlohmann::json::array({*number}));
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

json GameCatalogue::songRecord(const json& row) const
{
    std::string id = std::to_string(row["id"].get<int64_t>());
    std::string samples = _storage + "/samples/";
    json song;
    song["id"] = id;
    song["artist"] = row["artist"];
    song["title"] = row["title"];
    song["picUrl"] = _storage + "/albums/cover" + std::to_string(row["id"].get<int64_t>() % 5) + ".png";
    song["albumASIN"] = "B0" + id;
    song["trackASIN"] = "B1" + id;
    song["songUrl"] = samples + "free/" + id + ".mp3";
    song["songUrls"] = json {
        {"aac-/mono/10s/", samples + "aac/mono/10s/" + id + ".m4a"},
        {"aac-/stereo/10s/", samples + "aac/stereo/10s/" + id + ".m4a"},
        {"aac-/mono/15s/", samples + "aac/mono/15s/" + id + ".m4a"},
        {"aac-/stereo/15s/SD/", samples + "aac/stereo/15s/SD/" + id + ".m4a"},
        {"aac-/stereo/15s/HD/", samples + "aac/stereo/15s/HD/" + id + ".m4a"},
    };
    return song;
}

std::vector<json> GameCatalogue::songs(const std::string& genreId)
{
    std::vector<json> out;
    auto id = numericId(genreId);
    std::vector<json> rows;
    if (id)
        rows = _db.query("SELECT * FROM game_songs WHERE genre_id = ? ORDER BY position", nlohmann::json::array({*id}));
    if (rows.empty() && GameShop(_db).playlist(genreId)) {
        // A shop playlist: the songs of the made-up playlist its id falls on, always the same one.
        uint64_t sum = 0;
        for (unsigned char c : genreId)
            sum = sum * 31 + c;
        int64_t made = static_cast<int64_t>(sum % seedGenres.size()) + 1;
        rows
            = _db.query("SELECT * FROM game_songs WHERE genre_id = ? ORDER BY position", nlohmann::json::array({made}));
    }
    for (const auto& row : rows)
        out.push_back(songRecord(row));
    return out;
}

std::optional<json> GameCatalogue::song(const std::string& songId)
{
    auto row = rowById("game_songs", songId);
    return row ? std::optional(songRecord(*row)) : std::nullopt;
}

} // namespace devserver
