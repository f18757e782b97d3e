/*
 * Wraps OpenSSL's digest, key derivation and random generator, and returns their bytes as
 * lower-case hexadecimal text. A failure in the library is thrown as std::runtime_error, so a
 * caller does not get a partial result.
 */
#include "Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace devserver {

namespace {

std::string hex(const unsigned char* bytes, size_t length)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

} // namespace

std::string sha256Hex(std::string_view bytes)
{
    // The buffer has room for OpenSSL's largest digest; length comes back as 32 for SHA-256, which
    // makes 64 characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return hex(digest, length);
}

std::string pbkdf2Sha256Hex(std::string_view secret, std::string_view salt, int iterations)
{
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
            EVP_sha256(), sizeof key, key)
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hex(key, sizeof key);
}

std::string randomHex(size_t count)
{
    std::string raw(count, '\0');
    // The text returned is twice count characters long.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes");
    return hex(reinterpret_cast<const unsigned char*>(raw.data()), count);
}

} // namespace devserver
