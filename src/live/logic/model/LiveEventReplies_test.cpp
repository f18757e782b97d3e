/*
 * Feeds literal JSON replies to the tournament and leaderboard readers and checks what is kept.
 * The tournament cases run from a table and are flattened to one text line per tournament, so that
 * a whole reply compares in one step, while the board test checks its fields one by one. Both also
 * cover replies that read as none.
 */
#include "live/logic/model/LiveEventReplies.h"

#include "runtime/json/JSON.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

rt::Value json(const char* text)
{
    return rt::JSON::parse(text);
}

// What one reply's tournaments read as: ids in order, then each one's rewards, playlists and name.
std::vector<std::string> summary(const std::vector<LiveEventUpdate>& updates)
{
    std::vector<std::string> lines;
    for (const auto& u : updates) {
        std::string line = u.id + ":";
        line += u.name ? " name=" + *u.name : "";
        // A member is printed only when the update has it, so "rewards=0" shows an empty list and
        // no mention shows an absent one.
        line += u.rewards ? " rewards=" + std::to_string(u.rewards->size()) : "";
        if (u.playlists) {
            line += " playlists=";
            for (const auto& [id, title] : *u.playlists)
                line += id + "/" + title + ",";
        }
        line += u.myRank ? " rank=" + std::to_string(*u.myRank) : "";
        lines.push_back(line);
    }
    return lines;
}

TEST(LiveEventReplies, AnUnreadableTournamentOrRangeIsDroppedAndTheRestKept)
{
    struct Case {
        const char* name;
        const char* reply;
        std::vector<std::string> kept;
    } cases[] {
        {"entries without an id or that are no object",
            R"({"event":{"a":{"name":"A"},"":{"name":"x"},"b":3,"c":{"myRank":"2"}}})", {"a: name=A", "c: rank=2"}},
        {"a range that is no object, playlists as names or objects",
            R"({"event":{"c":{"rewards":[{"fromRank":1},"bad",null],"playlists":{"p":"Pop","q":{"name":"Q"},"r":{},"s":null}}}})",
            {"c: rewards=1 playlists=p/Pop,q/Q,r/,s/,"}},
        {"rewards that are no list", R"({"event":{"c":{"rewards":{"fromRank":1}}}})", {"c: rewards=0"}},
        {"an empty map", R"({"event":{}})", {}},
    };
    for (const auto& c : cases) {
        auto updates = LiveEventUpdate::listFromJson(json(c.reply), "test");
        // A failed ASSERT leaves the whole test, so the dereference below never meets none, and
        // the cases after it do not run.
        ASSERT_TRUE(updates) << c.name;
        EXPECT_EQ(summary(*updates), c.kept) << c.name;
    }
    // No map at all says nothing of the cached tournaments.
    for (const char* reply : {R"({})", R"({"event":[{"name":"A"}]})", R"({"event":"A"})"})
        EXPECT_FALSE(LiveEventUpdate::listFromJson(json(reply), "test")) << reply;
}

TEST(LiveEventReplies, ABoardKeepsTheReadableLinesOfTheFirstTournament)
{
    // "v" is a number and is dropped, while "w" is an object and stays although it holds nothing
    // but a null id, so two rows remain.
    auto board = LeaderboardReply::fromJson(json(R"({"event":{"e":{"users":{
        "u":{"score":5,"level":2,"brimbleId":7,"displayBadge":{"pop":true,"rock":true},"timesEarned":3,"lastUpdatedTime":9},
        "v":7,
        "w":{"brimbleId":null}}}}})"),
        "test");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->eventId, "e");
    // The size is asserted first because both rows are then taken by index.
    ASSERT_EQ(board->rows.size(), 2u);
    const LeaderboardRow& u = board->rows[0];
    EXPECT_EQ(u.userId, "u");
    EXPECT_EQ(u.score, 5);
    EXPECT_EQ(u.level, 2);
    // The reply sends the id as the number 7; the row holds it as text.
    EXPECT_EQ(u.brimbleId, "7");
    EXPECT_EQ(u.badgeGenre, "rock");
    EXPECT_EQ(u.badgeTimesEarned, 3);
    EXPECT_EQ(u.badgeLastUpdated, 9);
    const LeaderboardRow& w = board->rows[1];
    EXPECT_EQ(w.userId, "w");
    EXPECT_EQ(w.score, 0);
    // An absent level and a null brimbleId both read as none, while the absent score above reads
    // as 0.
    EXPECT_FALSE(w.level);
    EXPECT_FALSE(w.brimbleId);
    EXPECT_FALSE(w.badgeGenre);

    // A list in place of the users map still gives a board, but a reply without any tournament id
    // gives none.
    EXPECT_TRUE(LeaderboardReply::fromJson(json(R"({"event":{"e":{"users":[]}}})"), "test")->rows.empty());
    EXPECT_FALSE(LeaderboardReply::fromJson(json(R"({"event":{}})"), "test"));
    EXPECT_FALSE(LeaderboardReply::fromJson(json(R"({})"), "test"));
}

} // namespace
} // namespace brimble
