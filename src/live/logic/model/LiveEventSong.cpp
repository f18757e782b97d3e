/*
 * Builds the right choice of a question from reply data, turning null or missing texts into
 * nullopt and anything but an object under "songUrls" into a new empty object.
 */
#include "live/logic/model/LiveEventSong.h"

namespace brimble {

namespace {
std::optional<std::string> textOrNull(const rt::Value& v)
{
    if (v.isNullish())
        return std::nullopt;
    return v.toString();
}
} // namespace

std::shared_ptr<LiveEventSong> LiveEventSong::create(const rt::Value& data)
{
    rt::Value urls = data.get("songUrls");
    return std::make_shared<LiveEventSong>(
        textOrNull(data.get("label")), textOrNull(data.get("songId")), urls.isObject() ? urls : rt::Value::newObject());
}

} // namespace brimble
