#pragma once

#include "music/json/JSONParseError.h"
#include "runtime/values/Value.h"

#include <string_view>

namespace brimble {

// The JSON reader of the music services' replies (likes, streaming search, video feed). Beyond
// the standard it skips comments and keeps unknown escapes as written; malformed input raises
// JSONParseError with a fixed message. The rest of the game reads JSON with rt::JSON.
class JSONOld {
public:
    static rt::Value decode(std::string_view s, bool strict = true);
};

} // namespace brimble
