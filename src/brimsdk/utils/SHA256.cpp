/*
 * Hashes texts, raw bytes and padded word blocks with SHA-256. Texts are first cut to one byte per
 * UTF-16 unit, and every route to a hash ends in digestOf, which keeps its result in one static
 * array for digest() to copy. createBlocksFromBytes builds the padded form and hashBlocks undoes
 * it, since OpenSSL adds the padding itself. A caller that wants digest() must ask before another
 * hash replaces the stored bytes.
 */
#include "brimsdk/utils/SHA256.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <openssl/evp.h>

#include <memory>

namespace brim {

namespace {

// One array for the whole process, built on first use; the reference lets digestOf write it and
// digest() read it.
std::array<std::uint8_t, 32>& lastDigest()
{
    static std::array<std::uint8_t, 32> d {};
    return d;
}

// Fetched from the provider once: looking the digest up by name costs as much as hashing a
// short text, and key derivation hashes one for every message it deciphers.
const EVP_MD* sha256()
{
    // A failed fetch is remembered too: the null stays, and later calls fall back to EVP_sha256().
    // A fetched digest is held until the program ends.
    static const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched ? fetched : EVP_sha256();
}

std::array<std::uint8_t, 32> digestOf(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, 32> out {};
    unsigned int length = 0;
    if (EVP_Digest(data, size, out.data(), &length, sha256(), nullptr) != 1 || length != out.size())
        throw rt::Error("SHA-256 is not available");
    // Stored only after success, so a throw leaves the previous digest in place.
    lastDigest() = out;
    return out;
}

std::string hexOf(const std::array<std::uint8_t, 32>& digest)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(64, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 15];
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> SHA256::textBytes(std::string_view s)
{
    std::u16string units = rt::toUtf16(s);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size());
    for (char16_t unit : units)
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    return bytes;
}

std::string SHA256::hash(std::string_view s)
{
    std::vector<std::uint8_t> bytes = textBytes(s);
    return hexOf(digestOf(bytes.data(), bytes.size()));
}

std::string SHA256::hashBytes(const rt::ByteArray& data)
{
    return hashBytes(data.bytes().data(), data.length());
}

std::string SHA256::hashBytes(const std::uint8_t* data, std::size_t size)
{
    return hexOf(digestOf(data, size));
}

std::vector<std::uint32_t> SHA256::createBlocksFromBytes(const std::uint8_t* data, std::size_t size)
{
    // One bit after the message, zeros up to 56 bytes modulo 64, then the length in bits.
    std::size_t padded = ((size + 8) / 64 + 1) * 64;
    // 55 bytes give (63 / 64 + 1) * 64 = 64, one block of 16 words; 56 bytes leave no room for
    // marker and length and give 128.
    std::vector<std::uint32_t> words(padded / 4, 0);
    for (std::size_t i = 0; i < size; ++i)
        words[i / 4] |= std::uint32_t(data[i]) << (24 - 8 * (i % 4));
    // For "abc" the shift is 0 and word 0 becomes 0x61626380; when size is a multiple of 4 the
    // marker opens a new word.
    words[size / 4] |= std::uint32_t(0x80) << (24 - 8 * (size % 4));
    std::uint64_t bits = std::uint64_t(size) * 8;
    words[words.size() - 2] = static_cast<std::uint32_t>(bits >> 32);
    words[words.size() - 1] = static_cast<std::uint32_t>(bits);
    return words;
}

std::vector<std::uint32_t> SHA256::createBlocksFromByteArray(const rt::ByteArray& data)
{
    return createBlocksFromBytes(data.bytes().data(), data.length());
}

std::vector<std::uint32_t> SHA256::createBlocksFromString(std::string_view s)
{
    std::vector<std::uint8_t> bytes = textBytes(s);
    return createBlocksFromBytes(bytes.data(), bytes.size());
}

std::array<std::uint8_t, 32> SHA256::hashBlocks(const std::vector<std::uint32_t>& blocks)
{
    // The digest of a padded message is the digest of the message it pads; the length words say
    // where that message ends.
    if (blocks.empty() || blocks.size() % 16 != 0)
        throw rt::ArgumentError("SHA-256 blocks must be whole 512-bit blocks");
    std::uint64_t bits = (std::uint64_t(blocks[blocks.size() - 2]) << 32) | blocks[blocks.size() - 1];
    std::uint64_t capacity = std::uint64_t(blocks.size()) * 4;
    // Message, marker byte and 8 length bytes must fit, with less than a whole block to spare. One
    // block with a length of 24 bits passes: 12 <= 64 and 76 > 64.
    if (bits % 8 != 0 || bits / 8 + 9 > capacity || bits / 8 + 9 + 64 <= capacity)
        throw rt::ArgumentError("SHA-256 blocks do not hold a padded message");
    std::size_t size = static_cast<std::size_t>(bits / 8);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(blocks[i / 4] >> (24 - 8 * (i % 4)));
    // The capacity check above keeps size / 4 inside the vector.
    if (((blocks[size / 4] >> (24 - 8 * (size % 4))) & 0xFF) != 0x80)
        throw rt::ArgumentError("SHA-256 blocks do not hold a padded message");
    return digestOf(bytes.data(), bytes.size());
}

std::shared_ptr<rt::ByteArray> SHA256::digest()
{
    const auto& d = lastDigest();
    return rt::ByteArray::create(std::vector<std::uint8_t>(d.begin(), d.end()));
}

} // namespace brim
