/*
 * Reads the interval and remaining wait from a server object, leaving 0 for one that is absent.
 */
#include "logic/ChatTimeLimit.h"

#include "logic/ValueReader.h"

namespace brimble {

ChatTimeLimit::ChatTimeLimit(const rt::Value& object)
{
    if (const rt::Value* v = ValueReader::own(object, "interval"))
        interval = v->toInt32();
    if (const rt::Value* v = ValueReader::own(object, "remaining"))
        remaining = v->toInt32();
}

} // namespace brimble
