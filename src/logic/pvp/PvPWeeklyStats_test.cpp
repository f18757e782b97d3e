/*
 * Checks that weekly data yields correct scores and ranked playlists, and that unusable playlist
 * data gives empty lists.
 */
#include "logic/pvp/PvPWeeklyStats.h"

#include "runtime/json/JSON.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Flattens a list to "name:count" texts, so one comparison covers order, names and counts.
std::vector<std::string> names(const std::vector<ChosenPlaylist>& list)
{
    std::vector<std::string> out;
    for (const auto& p : list)
        out.push_back(p.name + ":" + std::to_string(p.count));
    return out;
}

TEST(PvPWeeklyStatsTest, CountsEachPlayersPlaylistsMostChosenFirst)
{
    // Numbers may come as text, as "340" and "3" do. Soul has 0 on both sides and appears in
    // neither list, and entry "e" is no object and is skipped.
    PvPWeeklyStats stats(rt::JSON::parse(R"({"weekId": 12, "userScore": 120, "opponentScore": "340",
        "playlistsPlayed": {"a": {"name": "Rock", "user": 1, "opponent": 0},
                            "b": {"name": "Pop", "user": "3", "opponent": 2},
                            "c": {"name": "Jazz", "user": 2, "opponent": 0},
                            "d": {"name": "Soul", "user": 0, "opponent": 0},
                            "e": 7}})"));
    EXPECT_EQ(stats.weekId, 12);
    EXPECT_EQ(names(*stats.getUserPlaylists()), std::vector<std::string>({"Pop:3", "Jazz:2", "Rock:1"}));
    EXPECT_EQ(names(*stats.getOpponentPlaylists()), std::vector<std::string>({"Pop:2"}));
    EXPECT_EQ(stats.getMaxScore(), 340);
    EXPECT_EQ(stats.getMinScore(), 120);
}

TEST(PvPWeeklyStatsTest, WithoutUsablePlaylistsBothListsAreEmpty)
{
    for (const char* text : {R"({"userScore": 5})", R"({"playlistsPlayed": [1, 2]})", R"({"playlistsPlayed": "x"})"}) {
        PvPWeeklyStats stats(rt::JSON::parse(text));
        // The lists must be set though empty; this also guards the dereferences below.
        ASSERT_TRUE(stats.getUserPlaylists() && stats.getOpponentPlaylists()) << text;
        EXPECT_TRUE(stats.getUserPlaylists()->empty()) << text;
        EXPECT_TRUE(stats.getOpponentPlaylists()->empty()) << text;
    }
}

} // namespace
} // namespace brimble
