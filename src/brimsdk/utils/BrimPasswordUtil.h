#pragma once

#include <string>
#include <string_view>

namespace brim {

// The platform never receives a password in clear, only this salted hash of it.
class BrimPasswordUtil {
public:
    // SHA-256 (as SHA256::hash reads texts) of the password immediately followed by the salt phrase
    // (BrimSdkConstants::passwordSalt()), as 64 lower-case hexadecimal digits.
    std::string hash(std::string_view password) const;
};

} // namespace brim
