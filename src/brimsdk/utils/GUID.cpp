/*
 * Identifiers come from hashing four strings joined together and cutting the hexadecimal digest
 * into groups; calculate does the hashing for create and can also be called alone.
 */
#include "GUID.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"

#include <openssl/evp.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brim {

std::uint64_t GUID::counter = 0;

std::string GUID::create()
{
    const std::string time = rt::numberToString(std::floor(rt::now()));
    const std::string caps = rt::Capabilities::serverString();
    const std::string noise = rt::numberToString(rt::random() * std::numeric_limits<double>::max());
    // The count is taken before it is raised, 0 on the first call, so two calls with equal time,
    // capabilities and noise still hash different texts.
    const std::string count = std::to_string(counter++);
    const std::string hex = rt::toUpperCase(calculate(time + caps + noise + count));
    // The groups take 8+4+4+4+12 = 32 of the 40 digits; the last 8 are dropped.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-"
        + hex.substr(20, 12);
}

std::string GUID::calculate(std::string_view src)
{
    std::vector<unsigned char> bytes;
    for (const char16_t unit : rt::toUtf16(src))
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1)
        throw rt::Error("SHA-1 is not available.");
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: byte 0xA9 becomes "a9".
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 0x0F]);
    }
    return out;
}

} // namespace brim
