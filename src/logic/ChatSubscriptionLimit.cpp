/*
 * Copies the two numbers of a subscription limit out of a server object; a number that is absent
 * stays 0.
 */
#include "logic/ChatSubscriptionLimit.h"

#include "logic/ValueReader.h"

namespace brimble {

ChatSubscriptionLimit::ChatSubscriptionLimit(const rt::Value& object)
{
    if (const rt::Value* v = ValueReader::own(object, "length"))
        length = v->toInt32();
    if (const rt::Value* v = ValueReader::own(object, "remaining"))
        remaining = v->toInt32();
}

} // namespace brimble
