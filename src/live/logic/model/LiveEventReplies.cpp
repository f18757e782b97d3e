/*
 * Turns the live server's JSON replies into plain structs without touching the tournament models.
 * LiveEventUpdate reads each tournament of the reply's map and has its rewards read as
 * LiveEventRewardRange values, while LeaderboardReply takes the first tournament and passes its
 * users to LeaderboardRow. A fromJson that meets an unreadable entry returns none, and the loop
 * over a map's entries warns and goes on. A member missing from a tournament stays none, which
 * keeps it distinct from one sent as zero or empty.
 */
#include "live/logic/model/LiveEventReplies.h"

#include "core/log/Logger.h"
#include "logic/vo/ReplyList.h"

namespace brimble {

namespace {

constexpr std::string_view DROPPED_EVENT = "dropped a tournament without an id or that is no object";

// Tests for null before converting, so that a null stays none instead of becoming text; the number
// 7 becomes "7".
std::optional<std::string> textOrNull(const rt::Value& v)
{
    if (v.isNullish())
        return std::nullopt;
    return v.toString();
}

// Anything but an object yields no keys, so callers need no separate check for a missing map.
std::vector<std::string> keysOf(const rt::Value& map)
{
    return map.isObject() ? map.asObject()->keys() : std::vector<std::string> {};
}

// The members a reply carries are read as the server's types come, converted as the tournament's
// own fields hold them; the members it leaves out stay none.
template<typename T, typename Read> std::optional<T> member(const rt::Value& entry, std::string_view key, Read read)
{
    if (!entry.hasOwn(key))
        return std::nullopt;
    return read(entry.get(key));
}

// Keeps the reply's keys as ids: {"p":"Pop","q":{"name":"Q"},"r":{}} gives p with Pop, q with Q,
// and r with an empty name.
std::vector<std::pair<std::string, std::string>> playlistsOf(const rt::Value& map)
{
    std::vector<std::pair<std::string, std::string>> playlists;
    if (map.isObject()) {
        for (const auto& [key, entry] : map.asObject()->entries()) {
            // A playlist comes as its name, or as an object holding it.
            const rt::Value name = entry.isObject() ? entry.get("name") : entry;
            playlists.emplace_back(key, name.isNullish() ? std::string() : name.toString());
        }
    }
    return playlists;
}

} // namespace

std::optional<LiveEventRewardRange> LiveEventRewardRange::fromJson(const rt::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    // An absent member counts as 0, so {"fromRank":1} gives fromRank 1 and 0 for every other
    // number.
    auto count = [&](std::string_view key) { return entry.hasOwn(key) ? entry.get(key).toInt32() : 0; };
    const rt::Value badges = entry.get("badges");
    return LiveEventRewardRange {count("fromRank"), count("toRank"), count("coins"), count("powerUps"),
        count("vipDays"), count("xp"), count("tickets"), badges.isArray() ? badges.asArray() : nullptr};
}

std::optional<LiveEventUpdate> LiveEventUpdate::fromJson(const std::string& id, const rt::Value& entry)
{
    if (id.empty() || !entry.isObject())
        return std::nullopt;
    auto boolean = [](const rt::Value& v) { return v.toBoolean(); };
    auto text = [](const rt::Value& v) { return v.toString(); };
    auto number = [](const rt::Value& v) { return v.toNumber(); };
    auto count = [](const rt::Value& v) { return v.toInt32(); };
    LiveEventUpdate update;
    update.id = id;
    update.claimReward = member<bool>(entry, "claimReward", boolean);
    update.description = member<std::string>(entry, "description", text);
    update.startTime = member<double>(entry, "startTime", number);
    update.endTime = member<double>(entry, "endTime", number);
    update.completeTime = member<double>(entry, "completeTime", number);
    update.myRank = member<std::int32_t>(entry, "myRank", count);
    update.numPlayers = member<std::int32_t>(entry, "numPlayers", count);
    update.name = member<std::string>(entry, "name", text);
    // Presence alone decides: a playlists member that is no map still yields an empty list, while
    // an absent one leaves none.
    if (entry.hasOwn("playlists"))
        update.playlists = playlistsOf(entry.get("playlists"));
    if (entry.hasOwn("rewards")) {
        const rt::Value rewards = entry.get("rewards");
        // Rewards that are no array likewise become an empty list, not none; inside an array,
        // unreadable ranges are dropped singly.
        update.rewards = rewards.isArray()
            ? readReplyList<LiveEventRewardRange>(*rewards.asArray(), "Live event rewards")
            : std::vector<LiveEventRewardRange> {};
    }
    return update;
}

std::optional<std::vector<LiveEventUpdate>> LiveEventUpdate::listFromJson(
    const rt::Value& reply, std::string_view logTitle)
{
    const rt::Value map = reply.get("event");
    // Callers can tell none from an empty list: {} ends here, while {"event":{}} goes on and
    // returns no updates. An array under "event" also counts as no map.
    if (!map.isObject())
        return std::nullopt;
    std::vector<LiveEventUpdate> updates;
    for (const auto& [id, entry] : map.asObject()->entries()) {
        if (auto update = fromJson(id.str(), entry))
            updates.push_back(std::move(*update));
        else
            Logger::warn(logTitle, DROPPED_EVENT);
    }
    return updates;
}

std::optional<LeaderboardRow> LeaderboardRow::fromJson(const std::string& userId, const rt::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    LeaderboardRow row;
    row.userId = userId;
    row.score = entry.get("score").toInt32();
    // An absent level stays none, unlike the score above, which then reads as 0.
    row.level = member<std::int32_t>(entry, "level", [](const rt::Value& v) { return v.toInt32(); });
    row.brimbleId = textOrNull(entry.get("brimbleId"));
    // The genres are the keys of displayBadge and their values are ignored:
    // {"pop":true,"rock":true} gives "rock". The count and the time come from the entry itself,
    // not from that set.
    const auto genres = keysOf(entry.get("displayBadge"));
    if (!genres.empty()) {
        row.badgeGenre = genres.back();
        row.badgeTimesEarned = entry.get("timesEarned").toInt32();
        row.badgeLastUpdated = entry.get("lastUpdatedTime").toNumber();
    }
    return row;
}

std::optional<LeaderboardReply> LeaderboardReply::fromJson(const rt::Value& reply, std::string_view logTitle)
{
    const rt::Value events = reply.get("event");
    // A missing map and an empty one both give no ids and end below, which is what makes front()
    // valid afterwards.
    const auto ids = keysOf(events);
    if (ids.empty())
        return std::nullopt;
    LeaderboardReply board;
    board.eventId = ids.front();
    const rt::Value users = events.get(board.eventId).get("users");
    // A tournament whose users are no map still yields a board, with its id and no rows.
    if (users.isObject()) {
        for (const auto& [userId, entry] : users.asObject()->entries()) {
            if (auto row = LeaderboardRow::fromJson(userId.str(), entry))
                board.rows.push_back(std::move(*row));
            else
                Logger::warn(logTitle, LeaderboardRow::DROPPED);
        }
    }
    return board;
}

} // namespace brimble
