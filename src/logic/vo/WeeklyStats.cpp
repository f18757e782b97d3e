/*
 * Turns weekly score records into WeeklyStats values, either from a reply's "history" list or from
 * a bare list value. Both entry points share one list reader but differ when there is no list: the
 * first returns no value, the second an empty vector.
 */
#include "logic/vo/WeeklyStats.h"

#include "logic/vo/ReplyList.h"

#include <cmath>
#include <cstdlib>

namespace brimble {

namespace {

// Accepts a count sent as a number or as text: 2.9 gives 2, "12" gives 12, and "abc" or any other
// kind gives 0.
std::int32_t countOf(const rt::Value& value)
{
    if (value.isNumber()) {
        const double n = value.toNumber();
        // NaN and infinity have no integer value, and casting them would be undefined behaviour.
        return std::isfinite(n) ? static_cast<std::int32_t>(std::trunc(n)) : 0;
    }
    if (value.isString()) {
        const std::string text = value.asString();
        char* end = nullptr;
        const long n = std::strtol(text.c_str(), &end, 10);
        // strtol leaves `end` at the start of the text when it finds no number there.
        return end != text.c_str() ? static_cast<std::int32_t>(n) : 0;
    }
    return 0;
}

} // namespace

std::optional<WeeklyStats> WeeklyStats::fromJson(const rt::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    WeeklyStats week;
    const rt::Object& members = *entry.asObject();
    if (const rt::Value* v = members.find("weekId"))
        week.weekId = v->toInt32();
    if (const rt::Value* v = members.find("userScore"))
        week.userScore = v->toInt32();
    if (const rt::Value* v = members.find("opponentScore"))
        week.opponentScore = v->toInt32();
    const rt::Value* played = members.find("playlistsPlayed");
    // A week without a playlist map still counts: its scores are returned with an empty playlist
    // list.
    if (!played || !played->isObject())
        return week;
    for (const auto& [genreId, counts] : played->asObject()->entries()) {
        if (!counts.isObject())
            continue;
        const rt::Value name = counts.get("name");
        // The map's key is the genre id, so it comes from the entry's name in the map, not from
        // its counts.
        week.playlists.push_back({genreId.str(), name.isNullish() ? std::string() : name.toString(),
            countOf(counts.get("user")), countOf(counts.get("opponent"))});
    }
    return week;
}

std::optional<std::vector<WeeklyStats>> WeeklyStats::listFromJson(const rt::Value& reply, std::string_view logTitle)
{
    auto list = replyList(reply, "history", logTitle);
    if (!list)
        return std::nullopt;
    return readReplyList<WeeklyStats>(*list, logTitle);
}

std::vector<WeeklyStats> WeeklyStats::listFromValue(const rt::Value& weeks, std::string_view logTitle)
{
    return weeks.isArray() ? readReplyList<WeeklyStats>(*weeks.asArray(), logTitle) : std::vector<WeeklyStats> {};
}

} // namespace brimble
