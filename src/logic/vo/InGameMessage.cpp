/*
 * Picks a message's texts out of their per-language maps and registers its fields with the
 * runtime's reflection. No picked text is cached, so a getter called after a language change looks
 * its entry up anew.
 */
#include "logic/vo/InGameMessage.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

InGameMessage::InGameMessage(std::string identity)
    : LocalizedModel(std::move(identity))
{
}

// A missing entry gives none, while an empty text stays an empty string, so callers can tell them
// apart.
std::optional<std::string> InGameMessage::localized(const rt::Value& map) const
{
    rt::Value text = getLocalizedProperty(map);
    if (text.isNullish())
        return std::nullopt;
    return text.toString();
}

RT_REFLECT(InGameMessage, "com.corvane.brimble.logic.vo::InGameMessage", LocalizedModel)
{
    RT_FIELD(_name).internal();
    RT_FIELD(_frequency).internal();
    RT_FIELD(_priority).internal();
    RT_FIELD(_lastDisplay).internal();
    RT_FIELD(_trackingRef).internal();
    RT_FIELD(_header).internal();
    RT_FIELD(_message).internal();
    RT_FIELD(_button1Text).internal();
    RT_FIELD(_button1Action).internal();
    RT_FIELD(_button1Link).internal();
    RT_FIELD(_useButton2).internal();
    RT_FIELD(_button2Text).internal();
    RT_FIELD(_button2Action).internal();
    RT_FIELD(_button2Link).internal();
}

} // namespace brimble
