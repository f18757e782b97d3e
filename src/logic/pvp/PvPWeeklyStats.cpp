/*
 * Turns the raw data of one week into two scores and two ranked playlist lists. The constructor
 * copies the fields that are present, then process() derives both lists from the stored playlists.
 */
#include "logic/pvp/PvPWeeklyStats.h"

#include "logic/ValueReader.h"

#include <algorithm>

namespace brimble {

PvPWeeklyStats::PvPWeeklyStats(const rt::Value& data)
{
    if (const rt::Value* v = ValueReader::own(data, "weekId"))
        weekId = v->toInt32();
    if (const rt::Value* v = ValueReader::own(data, "playlistsPlayed"))
        playlistPlayed = *v;
    if (const rt::Value* v = ValueReader::own(data, "userScore"))
        userScore = v->toInt32();
    if (const rt::Value* v = ValueReader::own(data, "opponentScore"))
        opponentScore = v->toInt32();
    // Must come after the copy above, since process() reads the member and ignores its argument.
    process(playlistPlayed);
}

void PvPWeeklyStats::process(const rt::Value&)
{
    // Fresh lists make a repeated call replace the old results instead of adding to them.
    userPlaylists.emplace();
    opponentPlaylists.emplace();
    // Anything but an object holds no playlists: the week counts as having none.
    if (!playlistPlayed.isObject())
        return;
    for (const auto& [key, entry] : playlistPlayed.asObject()->entries()) {
        if (!entry.isObject())
            continue;
        const std::string name = ValueReader::text(entry.get("name")).value_or("");
        // A playlist with a count of 0 or less is left out for that player.
        if (ValueReader::parsedInt(entry.get("user")) > 0)
            userPlaylists->push_back({name, entry.get("user").toInt32()});
        if (ValueReader::parsedInt(entry.get("opponent")) > 0)
            opponentPlaylists->push_back({name, entry.get("opponent").toInt32()});
    }
    // With the stable sort, equal counts keep the order of the entries.
    auto mostFirst = [](const ChosenPlaylist& a, const ChosenPlaylist& b) { return a.count > b.count; };
    std::stable_sort(userPlaylists->begin(), userPlaylists->end(), mostFirst);
    std::stable_sort(opponentPlaylists->begin(), opponentPlaylists->end(), mostFirst);
}

} // namespace brimble
