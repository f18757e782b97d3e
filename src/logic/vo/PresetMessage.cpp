#include "logic/vo/PresetMessage.h"

namespace brimble {

PresetMessage::PresetMessage(const rt::Value& data)
{
    if (!data.isObject())
        return;
    if (data.hasOwn("id") && !data.get("id").isNullish())
        _id = data.get("id").toString();
    if (data.hasOwn("text") && !data.get("text").isNullish())
        _message = data.get("text").toString();
}

} // namespace brimble
