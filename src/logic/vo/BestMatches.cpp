/*
 * Turns the game server's reply into the list of suggested opponents and its renewal time. Both
 * required parts are checked before anything is built, so a caller gets a complete result or none.
 */
#include "logic/vo/BestMatches.h"

#include "core/log/Logger.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ReplyList.h"

namespace brimble {

std::optional<BestMatches> BestMatches::fromJson(const rt::Value& reply, std::string_view logTitle)
{
    auto list = replyList(reply, "details", logTitle);
    if (!list)
        return std::nullopt;
    const rt::Value reset = reply.get("reset");
    if (!reset.isNumber()) {
        Logger::warn(logTitle, "the reply's \"reset\" is not a number");
        return std::nullopt;
    }
    BestMatches matches;
    matches.reset = static_cast<std::int64_t>(reset.asNumber());
    // Entries that are no object are skipped, so three entries with one null among them give two
    // opponents, in the reply's order.
    for (const auto& item : list->items)
        if (item.isObject())
            matches.details.push_back(std::make_shared<OpponentDetails>(item));
    return matches;
}

} // namespace brimble
