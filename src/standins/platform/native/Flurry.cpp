/*
 * Holds the one analytics object; a reset overwrites it in place, so references to it stay valid.
 */
#include "platform/native/Flurry.h"

namespace brimble {

Flurry& Flurry::getInstance()
{
    static Flurry instance;
    return instance;
}

void Flurry::resetForTesting()
{
    getInstance() = Flurry();
}

} // namespace brimble
