#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
}

namespace brim {

// SHA-256 (OpenSSL's digest). A text is hashed over the low 8 bits of each of its UTF-16 code
// units, not over its UTF-8 bytes: characters up to U+00FF give their Latin-1 byte, others lose
// their high byte. The hashes the platform server compares are made that way.
class SHA256 {
public:
    SHA256() = delete;

    // 64 lower-case hexadecimal digits.
    static std::string hash(std::string_view s);
    // All bytes of data from the start, whatever its position (which it leaves as it was).
    static std::string hashBytes(const rt::ByteArray& data);
    static std::string hashBytes(const std::uint8_t* data, std::size_t size);

    // The steps of hash: the padded message as big-endian 32-bit words, and the digest of a padded
    // message. hashBlocks throws rt::ArgumentError for words that are not a padded message.
    static std::vector<std::uint32_t> createBlocksFromString(std::string_view s);
    static std::vector<std::uint32_t> createBlocksFromByteArray(const rt::ByteArray& data);
    static std::vector<std::uint32_t> createBlocksFromBytes(const std::uint8_t* data, std::size_t size);
    static std::array<std::uint8_t, 32> hashBlocks(const std::vector<std::uint32_t>& blocks);

    // The 32 digest bytes of the most recent hash (all zero before the first), as a new byte array
    // at position 0.
    static std::shared_ptr<rt::ByteArray> digest();

    // The bytes a text is hashed over.
    static std::vector<std::uint8_t> textBytes(std::string_view s);
};

} // namespace brim
