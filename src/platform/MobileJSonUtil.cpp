/*
 * Hands the text straight to the runtime's JSON parser, adding nothing.
 */
#include "platform/MobileJSonUtil.h"

#include "runtime/json/JSON.h"

namespace brimble {

rt::Value MobileJSonUtil::decode(std::string_view value)
{
    return rt::JSON::parse(value);
}

} // namespace brimble
