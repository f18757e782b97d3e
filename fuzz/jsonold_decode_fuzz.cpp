// JSONOld.decode on any bytes: a value or its own error, never a crash. Whatever rt::JSON::parse
// accepts (standard JSON) must decode to the same value, unless it nests deeper than the reader
// allows or holds a number past a double's range (rt::JSON makes it an infinity, as ECMAScript
// does; the old reader refuses it); the reader may accept more (comments, unknown escapes) but
// never less.
#include "music/json/JSONDecoder.h"
#include "music/json/JSONOld.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Error.h"

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

int depth(std::string_view text)
{
    int deepest = 0, now = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++now);
        } else if (c == ']' || c == '}') {
            --now;
        }
    }
    return deepest;
}

bool holdsInfinity(const rt::Value& value)
{
    if (value.isNumber())
        return std::isinf(value.asNumber());
    if (value.isArray()) {
        for (const auto& item : value.asArray()->items) {
            if (holdsInfinity(item))
                return true;
        }
    } else if (value.isObject()) {
        for (const auto& [key, member] : value.asObject()->entries()) {
            if (holdsInfinity(member))
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::Value ours;
    bool decoded = true;
    try {
        ours = brimble::JSONOld::decode(text, true);
    } catch (const brimble::JSONParseError&) {
        decoded = false;
    }
    rt::Value standard;
    try {
        standard = rt::JSON::parse(text);
    } catch (const rt::JSONError&) {
        return 0;
    }
    if (!decoded) {
        if (depth(text) > brimble::JSONDecoder::MAX_DEPTH || holdsInfinity(standard))
            return 0;
        std::abort(); // standard JSON refused
    }
    if (!ours.deepEquals(standard))
        std::abort();
    return 0;
}
