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

// The old reader's refusal of a number past a double's range, at the first such number; a
// duplicate key later in the text may replace that member in rt::JSON's value, so the value
// cannot tell.
bool outOfRange(const brimble::JSONParseError& error)
{
    return error.message() == "Number Infinity is not valid!" || error.message() == "Number -Infinity is not valid!";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::Value ours;
    bool decoded = true;
    bool tooLarge = false;
    try {
        ours = brimble::JSONOld::decode(text, true);
    } catch (const brimble::JSONParseError& error) {
        decoded = false;
        tooLarge = outOfRange(error);
    }
    rt::Value standard;
    try {
        standard = rt::JSON::parse(text);
    } catch (const rt::JSONError&) {
        return 0;
    }
    if (!decoded) {
        if (depth(text) > brimble::JSONDecoder::MAX_DEPTH || tooLarge)
            return 0;
        std::abort(); // standard JSON refused
    }
    if (!ours.deepEquals(standard))
        std::abort();
    return 0;
}
