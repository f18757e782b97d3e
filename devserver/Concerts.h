#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

class Database;

// The concerts the game server's "music/bandsintown/" knows: one upcoming event per artist, in the
// concert listing service's field vocabulary, kept in the state database. Tests set them.
class Concerts {
public:
    explicit Concerts(Database& database);

    // The artist's event, none when the artist has no concert.
    std::optional<nlohmann::ordered_json> event(const std::string& artist);
    // A full event for the artist, with `changes` merged over it (a member set to null is removed);
    // the stored event is returned.
    nlohmann::ordered_json set(const std::string& artist, const nlohmann::json& changes);
    void remove(const std::string& artist);
    void clear();

    // The event every artist gets before changes: a local "datetime" (no zone), an https ticket
    // link, a description wrapped as {"$t": text} and a venue with an empty region.
    static nlohmann::ordered_json defaultEvent(const std::string& artist);

private:
    Database& _db;
};

} // namespace devserver
