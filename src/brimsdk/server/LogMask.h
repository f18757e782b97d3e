#pragma once

#include <string>
#include <string_view>

namespace brim {

// Hides credentials in text bound for a log: the values of members whose names speak of a token,
// a password, a hash or a secret ("authToken", "password", "passwordHash", "fbToken", ...), in JSON
// text ("authToken":"abc", escaped JSON inside JSON included) and in form or query text
// (authToken=abc&...). Every log line that carries parameters or replies passes through it; the
// game's logger may use it too.
class LogMask {
public:
    LogMask() = delete;

    static constexpr std::string_view MASK = "***";

    static std::string mask(std::string_view text);
    // Whether a member of this name holds a credential.
    static bool isSensitiveName(std::string_view name);
};

} // namespace brim
