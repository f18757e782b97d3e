#include "platform/native/Facebook.h"

namespace brimble {

Facebook& Facebook::getInstance()
{
    static Facebook instance;
    return instance;
}

void Facebook::resetForTesting()
{
    getInstance()._accessToken.reset();
}

} // namespace brimble
