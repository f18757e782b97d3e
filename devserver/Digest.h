#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devserver {

// Lower-case hexadecimal SHA-256 of the bytes.
std::string sha256Hex(std::string_view bytes);
// PBKDF2-HMAC-SHA256 of the secret with the salt, 32 bytes as lower-case hexadecimal.
std::string pbkdf2Sha256Hex(std::string_view secret, std::string_view salt, int iterations);
constexpr int PBKDF2_ITERATIONS = 20000;
// `count` random bytes, as lower-case hexadecimal.
std::string randomHex(size_t count);

} // namespace devserver
