/*
 * Registers the four fields of a reminder with the runtime's reflection, along with a getter for
 * each, so that they can be reached by name.
 */
#include "brimsdk/core/BrimReminder.h"

namespace brim {

RT_REFLECT(BrimReminder, "com.corvane.brimsdk.models::BrimReminder", BrimModel)
{
    RT_FIELD(_type).internal();
    RT_FIELD(_content).internal();
    RT_FIELD(_deadline).internal();
    RT_FIELD(_error).internal();
    c.accessor("type", &BrimReminder::type);
    c.accessor("content", &BrimReminder::content);
    c.accessor("deadline", &BrimReminder::deadline);
    c.accessor("error", &BrimReminder::error);
}

} // namespace brim
