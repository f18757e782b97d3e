#include "brimsdk/services/realtime/Base64.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <vector>

namespace brim {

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
            auto at = BASE64_CHARS.find(data[i + k]);
            if (at == std::string_view::npos)
                fail();
            v[k] = static_cast<int>(at);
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
