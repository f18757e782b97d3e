/*
 * Serves the shop catalogue from the single row of game_shop, or from the fixture while there is
 * no row. change() edits a copy of the current catalogue and store() writes it back whole, so from
 * then on the row replaces the fixture entirely, until a reset deletes it. home() takes its
 * sections from the fixture but their playlist records from the current catalogue. Records stay
 * ordered_json because member order shows in the dumped text and therefore in the hash.
 */
#include "GameShop.h"

#include "Database.h"
#include "ShopFixture.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace devserver {

using json = nlohmann::ordered_json;

GameShop::GameShop(Database& database)
    : _db(database)
{
    // The CHECK allows no id but 1, so the table holds one row at most, and store() can replace it
    // without looking first.
    _db.exec("CREATE TABLE IF NOT EXISTS game_shop (id INTEGER PRIMARY KEY CHECK (id = 1), playlists TEXT NOT NULL)");
}

json GameShop::categories() const
{
    return json::parse(ShopFixture::categories());
}

namespace {

// The fixture, parsed once: every quiz on a shop playlist looks it up.
const json& fixturePlaylists()
{
    static const json parsed = json::parse(ShopFixture::playlists());
    return parsed;
}

// Returns a copy, not a reference: playlist() may pass a catalogue just parsed from the row, which
// is gone once the call ends.
std::optional<json> findPlaylist(const json& records, const std::string& genreId)
{
    for (const auto& record : records) {
        if (record.is_object() && record.value("genreId", std::string()) == genreId)
            return record;
    }
    return std::nullopt;
}

} // namespace

json GameShop::playlists()
{
    auto rows = _db.query("SELECT playlists FROM game_shop WHERE id = 1");
    if (!rows.empty() && rows.front()["playlists"].is_string())
        return json::parse(rows.front()["playlists"].get<std::string>());
    return fixturePlaylists();
}

// Makes the same choice of source as playlists(), but searches the fixture in place instead of
// copying all of it for one record.
std::optional<json> GameShop::playlist(const std::string& genreId)
{
    auto rows = _db.query("SELECT playlists FROM game_shop WHERE id = 1");
    if (!rows.empty() && rows.front()["playlists"].is_string())
        return findPlaylist(json::parse(rows.front()["playlists"].get<std::string>()), genreId);
    return findPlaylist(fixturePlaylists(), genreId);
}

json GameShop::home()
{
    json sections = json::parse(ShopFixture::home());
    json current = playlists();
    for (auto& section : sections) {
        if (section.value("type", std::string()) != "genres" || !section["data"].is_array())
            continue;
        json data = json::array();
        // The fixture decides which ids a section shows and in what order; the record comes from
        // the current catalogue. An id removed from the catalogue drops out of the section.
        for (const auto& record : section["data"]) {
            std::string id = record.value("genreId", std::string());
            for (const auto& now : current) {
                if (now.value("genreId", std::string()) == id)
                    data.push_back(now);
            }
        }
        section["data"] = data;
    }
    return sections;
}

std::string GameShop::hashOf(const json& playlists)
{
    std::string text = playlists.dump();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Each byte gives two digits, so the loop stops after 16 of the digest's 32 bytes. A byte 0xa7
    // is written as "a7".
    for (unsigned int i = 0; i < size && out.size() < 32; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

void GameShop::store(const json& playlists)
{
    _db.run(
        "INSERT OR REPLACE INTO game_shop (id, playlists) VALUES (1, ?)", nlohmann::json::array({playlists.dump()}));
}

// Works on a copy and stores it only at the end, so a body refused halfway leaves the stored
// catalogue as it was. Changes are applied before removals: an id named in both ends up removed.
std::string GameShop::change(const nlohmann::json& body, long long nowSeconds)
{
    if (!body.is_object())
        throw std::invalid_argument("the body must be an object");
    // A reset returns at once, so "changes" and "remove" in the same body are not applied. The
    // hash is then the fixture's.
    if (body.value("reset", false)) {
        _db.run("DELETE FROM game_shop");
        return hashOf(playlists());
    }
    json records = playlists();
    if (body.contains("changes")) {
        if (!body["changes"].is_array())
            throw std::invalid_argument("\"changes\" must be a list of playlist records");
        for (const auto& change : body["changes"]) {
            if (!change.is_object() || !change.contains("genreId") || !change["genreId"].is_string())
                throw std::invalid_argument("every change needs a text \"genreId\"");
            json* target = nullptr;
            for (auto& record : records) {
                if (record["genreId"].dump() == change["genreId"].dump())
                    target = &record;
            }
            if (!target) {
                records.push_back(json::object());
                target = &records.back();
            }
            // Only the members named in the change are overwritten; the record's others stay.
            // "saleEndsIn" is not stored itself: 60 at nowSeconds 1000 becomes a "saleEndDate" of
            // 1060.
            for (const auto& [key, value] : change.items()) {
                if (key == "saleEndsIn") {
                    if (!value.is_number_integer())
                        throw std::invalid_argument("\"saleEndsIn\" must be a whole number of seconds");
                    (*target)["saleEndDate"] = nowSeconds + value.get<long long>();
                } else {
                    (*target)[key] = value;
                }
            }
        }
    }
    if (body.contains("remove")) {
        if (!body["remove"].is_array())
            throw std::invalid_argument("\"remove\" must be a list of ids");
        json kept = json::array();
        for (const auto& record : records) {
            bool removed = false;
            // Ids are compared as JSON text, so the number 2 does not remove the record whose id
            // is the text "2".
            for (const auto& id : body["remove"])
                removed = removed || record["genreId"].dump() == id.dump();
            if (!removed)
                kept.push_back(record);
        }
        records = kept;
    }
    store(records);
    return hashOf(records);
}

} // namespace devserver
