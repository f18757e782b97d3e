// The server scores rounds by the rule its clients are told to use: every rule's known values.
#include "GameScoring.h"

#include <gtest/gtest.h>

namespace {

using devserver::GameScoring;
using nlohmann::json;

TEST(GameScoringTest, EachRuleGivesItsKnownPoints)
{
    json table = json::parse(R"({"points": [[0, 1000], [10, 0]], "combo": [0, 0, 0, 0, 0], "lastComboMultiplier": 2})");
    json bonus
        = json::parse(R"({"points": [[0, 1000], [10, 0]], "combo": [50, 0, 0, 0, 7], "lastComboMultiplier": 1.5})");
    struct Case {
        int64_t version;
        json params;
        int64_t time, streak, points;
    };
    const Case cases[] = {
        {0, nullptr, 0, 0, 1100},
        {0, nullptr, 1000, 0, 1000},
        {0, nullptr, 4000, 0, 700},
        {0, nullptr, 10000, 0, 100},
        {0, nullptr, 15000, 0, 100},
        {0, nullptr, 0, 1, 2003},
        {0, nullptr, 0, 2, 3648},
        {0, nullptr, 0, 3, 6644},
        {0, nullptr, 0, 4, 12100},
        {1, nullptr, 4000, 0, 700},
        {1, nullptr, 4001, 0, 699},
        {1, nullptr, 6000, 0, 625},
        {1, nullptr, 10000, 0, 475},
        {1, nullptr, 20000, 0, 100},
        {1, nullptr, 20001, 0, 100},
        {2, table, 5000, 0, 500},
        {2, table, 10000, 0, 0},
        {2, table, 12000, 0, 0},
        {2, bonus, 5000, 0, 550},
        {2, bonus, 10000, 0, 50},
        {2, bonus, 12000, 0, 50},
        // The fifth right answer in a row: the base is multiplied and cut before its bonus.
        {2, bonus, 3333, 4, 1006},
        // A streak with no bonus entry, and tables that are not tables, score nothing.
        {2, table, 5000, 5, 0},
        {2, nullptr, 5000, 0, 0},
        {-1, json::parse(R"({"points": 3, "combo": []})"), 5000, 0, 0},
        {3, json::parse(R"({"points": [[0, "a"]], "combo": [0]})"), 5000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + " " + c.params.dump() + " t=" + std::to_string(c.time)
            + " c=" + std::to_string(c.streak));
        EXPECT_EQ(GameScoring(c.version, c.params).points(c.time, c.streak), c.points);
    }
}

} // namespace
