#pragma once

#include <string>
#include <string_view>

namespace brim {

// Hides credentials in text bound for a log: the values of members whose names speak of a token,
// a password, a hash or a secret ("authToken", "password", "passwordHash", "fbToken", ...), in JSON
// text ("authToken":"abc", escaped JSON inside JSON included) and in form or query text
// (authToken=abc&...). Every log line that carries parameters or replies passes through it; the
// game's logger may use it too.
//
// Personal data is hidden too, as "***(N)" with N its length in bytes: the values of members that
// hold texts of a chat or a person ("data", "text", "topic", names, addresses, phone numbers,
// identifiers, device advertising ids, local file paths), identifier values ("email_...", "phoneNumber_...",
// "facebookId_..." keep their prefix) and e-mail addresses wherever they stand.
class LogMask {
public:
    LogMask() = delete;

    static constexpr std::string_view MASK = "***";

    static std::string mask(std::string_view text);
    // Whether a member of this name holds a credential.
    static bool isSensitiveName(std::string_view name);
    // Whether a member of this name holds personal data.
    static bool isPersonalName(std::string_view name);
    // A personal text as a log line may show it.
    static std::string hide(std::string_view text);
};

} // namespace brim
