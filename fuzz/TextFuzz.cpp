// Text conversions over arbitrary bytes: URI and escape decoding, number parsing, UTF-16 helpers.
// None may crash; decoders either throw URIError or give well-formed UTF-8; encoders round-trip.
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Well-formed UTF-8 survives a trip through UTF-16 unchanged.
bool wellFormed(const std::string& s)
{
    return rt::fromUtf16(rt::toUtf16(s)) == s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Input may be ill-formed, so the round trips below compare with this converted form, not with
    // the raw bytes.
    std::string normal = rt::fromUtf16(rt::toUtf16(input));
    check(wellFormed(normal));
    check(rt::utf16Length(input) == rt::toUtf16(input).size());

    for (auto decode : {rt::decodeURIComponent, rt::decodeURI}) {
        // Each decoder has its own try, so a URIError from the first doesn't skip the second.
        // Other exceptions escape and fail the run.
        try {
            check(wellFormed(decode(input)));
        } catch (const rt::URIError&) {
        }
    }
    // Outside the try on purpose: text that the encoder made must decode without a URIError.
    check(rt::decodeURIComponent(rt::encodeURIComponent(input)) == normal);
    check(rt::decodeURI(rt::encodeURI(input)) == normal);
    check(wellFormed(rt::unescape(input)));
    check(rt::unescape(rt::escape(input)) == normal);

    double length = static_cast<double>(rt::utf16Length(input));
    // Gives -10 to 29, so indexes fall before the start and past the end of short inputs: byte 0
    // gives -10, byte 255 gives 15 - 10 = 5.
    double a = size > 0 ? data[0] % 40 - 10 : 0;
    double b = size > 1 ? data[1] % 40 - 10 : length;
    check(wellFormed(rt::utf16Substring(input, a, b)));
    check(wellFormed(rt::utf16Substr(input, a, b)));
    check(wellFormed(rt::utf16Slice(input, a, b)));
    check(wellFormed(rt::utf16CharAt(input, a)));
    check(rt::utf16IndexOf(normal, normal) == 0);
    check(rt::utf16LastIndexOf(normal, "") == static_cast<int>(length));
    check(wellFormed(rt::toLowerCase(normal)));
    check(wellFormed(rt::toUpperCase(normal)));

    for (double n : {rt::stringToNumber(input), rt::parseFloat(input), rt::parseInt(input), rt::parseInt(input, 16)}) {
        std::string text = rt::numberToString(n);
        double back = rt::stringToNumber(text);
        // NaN never equals itself, so it needs its own test.
        check(back == n || (std::isnan(back) && std::isnan(n)));
        (void)rt::toInt32(n);
        // False for NaN and the infinities too, so toFixed gets only finite values below 1e300 in
        // magnitude.
        if (std::fabs(n) < 1e300)
            (void)rt::toFixed(n, 2);
    }
    return 0;
}
