/*
 * Reads the match counts from a server object and counts them down.
 */
#include "logic/ChatUnlockLimit.h"

#include "logic/ValueReader.h"

namespace brimble {

ChatUnlockLimit::ChatUnlockLimit(const rt::Value& object)
{
    if (const rt::Value* v = ValueReader::own(object, "required"))
        required = v->toInt32();
    if (const rt::Value* v = ValueReader::own(object, "remaining"))
        remaining = v->toInt32();
}

bool ChatUnlockLimit::updateRemainingMatches()
{
    // Not stopped at zero: further matches make it negative and still return true.
    --remaining;
    return remaining <= 0;
}

} // namespace brimble
