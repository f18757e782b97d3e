/*
 * Converts badges between server values and Achievement records. Both list readers hand their
 * entries to readReplyList, while listToValue writes records back under the same keys that
 * fromJson reads, so a written list can be read again. Only a text name is required; the other
 * members fall back to defaults.
 */
#include "logic/vo/Achievement.h"

#include "logic/vo/ReplyList.h"

namespace brimble {

namespace {

// Zero for anything but a number: 3 stays 3, while the text "3" gives 0.
double number(const rt::Value& entry, std::string_view key)
{
    const rt::Value value = entry.get(key);
    return value.isNumber() ? value.asNumber() : 0;
}

// Looser than number: a value of another type is turned into its text, and a null one gives an
// empty string.
std::string text(const rt::Value& entry, std::string_view key)
{
    const rt::Value value = entry.get(key);
    return value.isNullish() ? std::string() : value.toString();
}

} // namespace

std::optional<Achievement> Achievement::fromJson(const rt::Value& entry)
{
    if (!entry.isObject() || !entry.get("name").isString())
        return std::nullopt;
    Achievement badge;
    badge.id = text(entry, "id");
    badge.name = entry.get("name").asString();
    badge.level = number(entry, "level");
    badge.description = text(entry, "description");
    badge.value = text(entry, "value");
    badge.completed = entry.get("completed").toBoolean();
    badge.rank = number(entry, "rank");
    // Without a text image the optional stays unset, which differs from an empty file name.
    if (const rt::Value image = entry.get("image"); image.isString())
        badge.image = image.asString();
    badge.started = entry.get("started").toBoolean();
    badge.maxType = entry.get("maxType").toBoolean();
    badge.progress = number(entry, "progress");
    badge.goal = number(entry, "goal");
    return badge;
}

std::optional<std::vector<Achievement>> Achievement::listFromJson(const rt::Value& reply, std::string_view logTitle)
{
    auto list = replyList(reply, "achievements", logTitle);
    if (!list)
        return std::nullopt;
    return readReplyList<Achievement>(*list, logTitle);
}

std::vector<Achievement> Achievement::listFromValue(const rt::Value& list, std::string_view logTitle)
{
    // A value that is no array gives an empty list without reaching readReplyList, so nothing is
    // logged for it.
    return list.isArray() ? readReplyList<Achievement>(*list.asArray(), logTitle) : std::vector<Achievement> {};
}

rt::Value Achievement::listToValue(const std::vector<Achievement>& badges)
{
    rt::Value list = rt::Value::newArray();
    for (const Achievement& badge : badges) {
        rt::Value entry = rt::Value::object({{"id", badge.id}, {"name", badge.name}, {"level", badge.level},
            {"description", badge.description}, {"value", badge.value}, {"completed", badge.completed},
            {"rank", badge.rank}, {"started", badge.started}, {"maxType", badge.maxType}, {"progress", badge.progress},
            {"goal", badge.goal}});
        if (badge.image)
            entry.set("image", *badge.image);
        list.asArray()->push(std::move(entry));
    }
    return list;
}

} // namespace brimble
