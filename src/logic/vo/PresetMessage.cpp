/*
 * Reads preset messages from configuration values, bringing plain texts and records into one form
 * through the same constructor.
 */
#include "logic/vo/PresetMessage.h"

#include "core/log/Logger.h"

namespace brimble {

PresetMessage::PresetMessage(const rt::Value& data)
{
    if (!data.isObject())
        return;
    // A null id leaves `_id` unset instead of storing the text of null; a numeric id is kept as
    // its text.
    if (data.hasOwn("id") && !data.get("id").isNullish())
        _id = data.get("id").toString();
    if (data.hasOwn("text") && !data.get("text").isNullish())
        _message = data.get("text").toString();
}

std::vector<std::shared_ptr<PresetMessage>> PresetMessage::listFromValue(
    const rt::Value& list, std::string_view logTitle)
{
    std::vector<std::shared_ptr<PresetMessage>> messages;
    if (!list.isArray())
        return messages;
    for (const rt::Value& entry : list.asArray()->items) {
        // The text "Hi" becomes a record with only "text" set, so its message has no id.
        if (entry.isString())
            messages.push_back(std::make_shared<PresetMessage>(rt::Value::object({{"text", entry}})));
        else if (entry.isObject())
            messages.push_back(std::make_shared<PresetMessage>(entry));
        else
            Logger::warn(logTitle, "a nudge message is neither a record nor a text: " + entry.toString());
    }
    return messages;
}

} // namespace brimble
