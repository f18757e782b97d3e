#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devserver {

// Lower-case hexadecimal SHA-256 of the bytes.
std::string sha256Hex(std::string_view bytes);
// `count` random bytes, as lower-case hexadecimal.
std::string randomHex(size_t count);

} // namespace devserver
