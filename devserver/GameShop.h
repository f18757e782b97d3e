#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

class Database;

// The shop's catalogue: the build's fixture, or the version a control call made of it (kept in
// the state database). Its playlists can be bought besides the made-up playlists of the quizzes.
class GameShop {
public:
    explicit GameShop(Database& database);

    nlohmann::ordered_json categories() const;
    // The playlist records in catalogue order.
    nlohmann::ordered_json playlists();
    std::optional<nlohmann::ordered_json> playlist(const std::string& genreId);
    // The home sections, their playlist records as the catalogue now has them and their category
    // links' pictures at the storage server (`storageUrl`).
    nlohmann::ordered_json home(const std::string& storageUrl);

    // The catalogue's hash: 32 lower-case hexadecimal digits of the SHA-256 of the compact text.
    static std::string hashOf(const nlohmann::ordered_json& playlists);

    // Control: {"reset": true}, or {"changes": [records]} (merged by "genreId", new ones appended;
    // "saleEndsIn": seconds from now, sets "saleEndDate") and {"remove": [ids]}. Throws
    // std::invalid_argument for a body of another shape. Returns the new hash.
    std::string change(const nlohmann::json& body, long long nowSeconds);

private:
    void store(const nlohmann::ordered_json& playlists);

    Database& _db;
};

} // namespace devserver
