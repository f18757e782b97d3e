/*
 * Reads a featured playlist record in steps, each required key being checked before its use. The
 * type comes first because it decides which further keys are needed. A missing required key ends
 * as the "nothing" type, so callers must look at the type before trusting the other fields.
 */
#include "logic/vo/FeaturedPlaylist.h"

#include "core/log/Logger.h"
#include "logic/ValueReader.h"

namespace brimble {

FeaturedPlaylist::FeaturedPlaylist(const rt::Value& data)
{
    auto has = [&](std::string_view key) { return data.isObject() && data.hasOwn(key); };
    // A missing key is logged and turns the record into "nothing"; what was read stays.
    auto require = [&](std::string_view key, std::string_view message) {
        if (has(key))
            return true;
        fail(message);
        return false;
    };
    if (!require("type", "Missing type"))
        return;
    _type = data.get("type").toString();
    // A record that says "nothing" itself needs no name or id, so it ends here without an error.
    if (_type == NOTHING_TYPE)
        return;
    if (!require("name", "Missing name"))
        return;
    _name = ValueReader::text(data.get("name"));
    if (!require("id", "Missing id"))
        return;
    _id = ValueReader::text(data.get("id"));
    if (has("ref"))
        _ref = ValueReader::text(data.get("ref"));
    // A purchase without a price turns into "nothing" yet keeps its name, id and ref.
    if (_type == SPONSORED_TYPE) {
        if (require("sponsorImage", "Missing sponsorImage"))
            _sponsorImage = ValueReader::text(data.get("sponsorImage"));
    } else if (_type == PURCHASE_TYPE) {
        if (require("price", "Missing price"))
            _price = data.get("price").toInt32();
    }
}

void FeaturedPlaylist::fail(std::string_view message)
{
    Logger::error("FeaturedPlaylist deserialization", message);
    _type = std::string(NOTHING_TYPE);
}

} // namespace brimble
