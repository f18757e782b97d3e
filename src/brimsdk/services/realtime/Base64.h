#pragma once

#include <memory>
#include <string_view>

namespace rt {
class ByteArray;
}

namespace brim {

// Base64 text in the standard alphabet, "=" as the pad character.
class Base64 {
public:
    Base64() = delete;

    static constexpr std::string_view BASE64_CHARS
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

    // A new buffer of the bytes `data` encodes. Text that is no Base64 (a character outside the
    // alphabet, a length that is not groups of four, a pad character before the last two places
    // or followed by data) throws rt::Error instead of decoding to made-up bytes.
    static std::shared_ptr<rt::ByteArray> decodeToByteArray(std::string_view data);
};

} // namespace brim
