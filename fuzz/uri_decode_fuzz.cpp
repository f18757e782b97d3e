// decodeURIComponent and the form decoder on any bytes: a URIError or a result, never a crash.
// Decoded text that is plain ASCII encodes and decodes back to itself.
#include "runtime/json/FormEncoding.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isAscii(std::string_view s)
{
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::string decoded = rt::decodeURIComponent(text);
        if (isAscii(decoded) && rt::decodeURIComponent(rt::encodeURIComponent(decoded)) != decoded)
            std::abort();
    } catch (const rt::URIError&) {
    }
    try {
        auto fields = rt::FormEncoding::decodeFields(text);
        if (isAscii(text) && rt::FormEncoding::decodeFields(rt::FormEncoding::encode(fields)) != fields)
            std::abort();
        rt::FormEncoding::decode(text);
    } catch (const rt::URIError&) {
    }
    return 0;
}
