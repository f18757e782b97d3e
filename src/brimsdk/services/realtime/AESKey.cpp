#include "brimsdk/services/realtime/AESKey.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <openssl/evp.h>

namespace brim {

struct AESKey::Context {
    EVP_CIPHER_CTX* ctx {EVP_CIPHER_CTX_new()};
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

namespace {

// Fetched from the provider once: looking a cipher up by name costs more than deciphering a
// short message, and every message builds its key anew.
const EVP_CIPHER* fetched(const char* name, const EVP_CIPHER* fallback)
{
    const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    return cipher ? cipher : fallback;
}

// Writes over bytes the array has already, leaving its position as it was.
void overwrite(rt::ByteArray& array, std::size_t index, const unsigned char* bytes, std::size_t size)
{
    const std::size_t position = array.position();
    array.setPosition(index);
    array.writeRaw(bytes, size);
    array.setPosition(position);
}

} // namespace

AESKey::AESKey(const std::vector<std::uint8_t>& key)
    : _context(std::make_unique<Context>())
{
    static const EVP_CIPHER* aes128 = fetched("AES-128-ECB", EVP_aes_128_ecb());
    static const EVP_CIPHER* aes192 = fetched("AES-192-ECB", EVP_aes_192_ecb());
    static const EVP_CIPHER* aes256 = fetched("AES-256-ECB", EVP_aes_256_ecb());
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
    case 16:
        cipher = aes128;
        break;
    case 24:
        cipher = aes192;
        break;
    case 32:
        cipher = aes256;
        break;
    default:
        throw rt::Error("AESKey: a key of " + std::to_string(key.size()) + " bytes");
    }
    // One block at a time with no padding of its own: the mode chains the blocks and the padding
    // object removes the padding.
    if (!_context->ctx || EVP_DecryptInit_ex(_context->ctx, cipher, nullptr, key.data(), nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(_context->ctx, 0) != 1)
        throw rt::Error("AESKey: the cipher cannot be set up");
}

AESKey::~AESKey() = default;

void AESKey::decrypt(rt::ByteArray& block, std::size_t index)
{
    if (index + 16 > block.length())
        throw rt::Error("AESKey: no whole block at " + std::to_string(index));
    unsigned char out[32];
    int outLength = 0;
    if (EVP_DecryptUpdate(_context->ctx, out, &outLength, block.bytes().data() + index, 16) != 1 || outLength != 16)
        throw rt::Error("AESKey: the block cannot be deciphered");
    overwrite(block, index, out, 16);
}

void AESKey::decryptBlocks(rt::ByteArray& data, std::size_t index, std::size_t count)
{
    const std::size_t size = count * 16;
    if (index > data.length() || size > data.length() - index) {
        const std::size_t firstShort = index > data.length() ? index : index + (data.length() - index) / 16 * 16;
        throw rt::Error("AESKey: no whole block at " + std::to_string(firstShort));
    }
    if (count == 0)
        return;
    std::vector<unsigned char> out(size + 16);
    int outLength = 0;
    if (EVP_DecryptUpdate(_context->ctx, out.data(), &outLength, data.bytes().data() + index, static_cast<int>(size))
            != 1
        || outLength != static_cast<int>(size))
        throw rt::Error("AESKey: the block cannot be deciphered");
    overwrite(data, index, out.data(), size);
}

} // namespace brim
