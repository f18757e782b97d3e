/*
 * Decodes a text with a temporary JSONDecoder and returns a copy of its value.
 */
#include "music/json/JSONOld.h"

#include "music/json/JSONDecoder.h"

namespace brimble {

rt::Value JSONOld::decode(std::string_view s, bool strict)
{
    return JSONDecoder(s, strict).getValue();
}

} // namespace brimble
