// JSON::parse on any bytes: a clear error or a value. The fast path must agree with the strict
// reader, and a value must write back as text that reads again and writes the same text (not
// always the same value: Infinity from "1e400" is written as null).
#include "runtime/json/JSON.h"
#include "runtime/json/JSONReader.h"
#include "runtime/values/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::Value value;
    try {
        value = rt::JSON::parse(text);
    } catch (const rt::JSONError&) {
        try {
            rt::JSONReader::parse(text);
        } catch (const rt::JSONError&) {
            return 0;
        }
        std::abort(); // the fast path refused what the strict reader accepts
    }
    if (!value.deepEquals(rt::JSONReader::parse(text)))
        std::abort();
    std::string written = rt::JSON::stringify(value);
    rt::Value again = rt::JSON::parse(written);
    if (rt::JSON::stringify(again) != written)
        std::abort();
    return 0;
}
