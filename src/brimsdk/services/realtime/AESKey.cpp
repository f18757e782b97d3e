#include "brimsdk/services/realtime/AESKey.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <openssl/evp.h>

namespace brim {

struct AESKey::Context {
    EVP_CIPHER_CTX* ctx {EVP_CIPHER_CTX_new()};
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

AESKey::AESKey(const std::vector<std::uint8_t>& key)
    : _context(std::make_unique<Context>())
{
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
    case 16: cipher = EVP_aes_128_ecb(); break;
    case 24: cipher = EVP_aes_192_ecb(); break;
    case 32: cipher = EVP_aes_256_ecb(); break;
    default: throw rt::Error("AESKey: a key of " + std::to_string(key.size()) + " bytes");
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
    for (std::size_t i = 0; i < 16; ++i)
        block.setAt(index + i, out[i]);
}

} // namespace brim
