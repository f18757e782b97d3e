/*
 * Reads one bonus tile and picks its prize name by language. The name map is kept as received and
 * searched at each call, so a change of language needs no new read of the tile.
 */
#include "logic/vo/DailySpinItem.h"

#include "logic/ValueReader.h"

namespace brimble {

std::shared_ptr<DailySpinItem> DailySpinItem::getFromObject(const rt::Value& object)
{
    auto item = std::make_shared<DailySpinItem>();
    if (!object.isObject())
        return item;
    if (object.hasOwn("name"))
        item->_name = object.get("name");
    if (object.hasOwn("label"))
        item->label = ValueReader::text(object.get("label"));
    if (object.hasOwn("frameName"))
        item->frameName = ValueReader::text(object.get("frameName"));
    if (object.hasOwn("picUrl"))
        item->picUrl = ValueReader::text(object.get("picUrl"));
    if (object.hasOwn("winner"))
        item->winner = object.get("winner").toBoolean();
    return item;
}

std::optional<std::string> DailySpinItem::getLocalizedName(std::string_view language) const
{
    // A name that is not a localized map gives no name.
    if (!_name.isObject())
        return std::nullopt;
    // With names for "en" and "fr", asking for "fr" gives the French one and "de" the English one.
    // The key's presence decides, not its value.
    if (_name.hasOwn(language))
        return ValueReader::text(_name.get(language));
    if (_name.hasOwn("en"))
        return ValueReader::text(_name.get("en"));
    return std::nullopt;
}

} // namespace brimble
