#include "brimsdk/utils/SHA256.h"

#include "brimsdk/utils/IntUtil.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <openssl/evp.h>

#include <memory>

namespace brim {

namespace {

std::array<std::uint8_t, 32>& lastDigest()
{
    static std::array<std::uint8_t, 32> d {};
    return d;
}

std::array<std::uint8_t, 32> digestOf(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, 32> out {};
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 || EVP_DigestUpdate(ctx.get(), data, size) != 1
        || EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size())
        throw rt::Error("SHA-256 is not available");
    lastDigest() = out;
    return out;
}

std::string hexOf(const std::array<std::uint8_t, 32>& digest)
{
    std::string out;
    out.reserve(64);
    for (std::size_t word = 0; word < 8; ++word) {
        std::uint32_t w = (std::uint32_t(digest[word * 4]) << 24) | (std::uint32_t(digest[word * 4 + 1]) << 16)
            | (std::uint32_t(digest[word * 4 + 2]) << 8) | std::uint32_t(digest[word * 4 + 3]);
        out += IntUtil::toHex(w, true);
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
    std::vector<std::uint32_t> words(padded / 4, 0);
    for (std::size_t i = 0; i < size; ++i)
        words[i / 4] |= std::uint32_t(data[i]) << (24 - 8 * (i % 4));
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
    if (bits % 8 != 0 || bits / 8 + 9 > capacity || bits / 8 + 9 + 64 <= capacity)
        throw rt::ArgumentError("SHA-256 blocks do not hold a padded message");
    std::size_t size = static_cast<std::size_t>(bits / 8);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(blocks[i / 4] >> (24 - 8 * (i % 4)));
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
