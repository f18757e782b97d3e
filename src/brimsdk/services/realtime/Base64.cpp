#include "brimsdk/services/realtime/Base64.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <array>
#include <cstdint>
#include <vector>

namespace brim {

namespace {

constexpr std::uint8_t NOT_BASE64 = 0xFF;

// Each character's place in the alphabet ("=" is 64), so that decoding looks a character up
// instead of searching the alphabet for it.
constexpr std::array<std::uint8_t, 256> PLACES = [] {
    std::array<std::uint8_t, 256> places {};
    places.fill(NOT_BASE64);
    for (std::size_t i = 0; i < Base64::BASE64_CHARS.size(); ++i)
        places[static_cast<unsigned char>(Base64::BASE64_CHARS[i])] = static_cast<std::uint8_t>(i);
    return places;
}();

} // namespace

std::shared_ptr<rt::ByteArray> Base64::decodeToByteArray(std::string_view data)
{
    auto fail = [] { throw rt::Error("Base64: malformed text"); };
    if (data.size() % 4 != 0)
        fail();
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 4 * 3);
    for (std::size_t i = 0; i < data.size(); i += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t at = PLACES[static_cast<unsigned char>(data[i + k])];
            if (at == NOT_BASE64)
                fail();
            v[k] = at;
        }
        const bool last = i + 4 == data.size();
        // "=" only in the last group, in its last place or its last two.
        if (v[0] == 64 || v[1] == 64 || (v[2] == 64 && v[3] != 64) || ((v[2] == 64 || v[3] == 64) && !last))
            fail();
        out.push_back(static_cast<std::uint8_t>((v[0] << 2) | (v[1] >> 4)));
        if (v[2] != 64)
            out.push_back(static_cast<std::uint8_t>(((v[1] & 15) << 4) | (v[2] >> 2)));
        if (v[3] != 64)
            out.push_back(static_cast<std::uint8_t>(((v[2] & 3) << 6) | v[3]));
    }
    return rt::ByteArray::create(std::move(out));
}

} // namespace brim
