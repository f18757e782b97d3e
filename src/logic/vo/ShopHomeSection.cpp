/*
 * Reads the shop's home content into rows, tolerating malformed input. The list reader hands each
 * entry to the section reader, which starts from an empty row and fills in what it can read.
 * Members that must be of one kind pass through a shared helper that turns a wrong kind into
 * undefined, so its callers have a single outcome to test.
 */
#include "logic/vo/ShopHomeSection.h"

#include "core/log/Logger.h"

namespace brimble {

namespace {

// The member `name` of `section` when it is of its kind; undefined, with a warning, when it is of
// another.
rt::Value member(const rt::Value& section, std::string_view name, bool (rt::Value::*isKind)() const)
{
    // An absent member is normal and stays silent; only a present one of the wrong kind is logged.
    if (!section.hasOwn(name))
        return rt::Value::undefined();
    rt::Value value = section.get(name);
    if (!(value.*isKind)()) {
        Logger::warn(
            ShopHomeSection::LOG_TITLE, "the section's \"" + std::string(name) + "\" is of another kind: ignored");
        return rt::Value::undefined();
    }
    return value;
}

} // namespace

ShopCategoryLink ShopCategoryLink::fromJson(const rt::Value& entry)
{
    return ShopCategoryLink {entry.get("id").toString(), entry.get("urls")};
}

ShopHomeSection ShopHomeSection::fromJson(const rt::Value& section)
{
    ShopHomeSection read;
    if (!section.isObject()) {
        Logger::warn(LOG_TITLE, "a section that is not an object: shown empty");
        return read;
    }
    if (section.hasOwn("label"))
        read.label = section.get("label");
    if (section.hasOwn("id"))
        read.id = section.get("id").toString();
    // An unknown or missing type leaves the kind at None without a warning, and the rest of the
    // row is still read.
    const rt::Value type = section.get("type");
    if (type.isString() && type.asString() == "genres")
        read.kind = Kind::Playlists;
    else if (type.isString() && type.asString() == "sections")
        read.kind = Kind::Categories;
    read.entries = member(section, "data", &rt::Value::isArray);
    // Undefined covers both absent and rejected, so the optional stays empty and a sent 0 remains
    // distinct from no count.
    if (const rt::Value count = member(section, "homePageCount", &rt::Value::isNumber); count.isNumber())
        read.homePageCount = count.toInt32();
    if (const rt::Value link = member(section, "seeAllLink", &rt::Value::isString); link.isString())
        read.seeAllLink = link.asString();
    return read;
}

std::vector<ShopHomeSection> ShopHomeSection::listFromJson(const rt::Value& sections)
{
    std::vector<ShopHomeSection> rows;
    if (!sections.isArray())
        return rows;
    rows.reserve(sections.asArray()->items.size());
    // A bad entry still yields a row, so row i always matches section i.
    for (const auto& section : sections.asArray()->items)
        rows.push_back(fromJson(section));
    return rows;
}

} // namespace brimble
