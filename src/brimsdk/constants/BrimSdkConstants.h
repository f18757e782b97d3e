#pragma once

#include <string>
#include <string_view>

namespace brim {

class BrimSdkConstants {
public:
    BrimSdkConstants() = delete;

    // Sent as apiVersion by every platform request.
    static constexpr std::string_view API_VERSION = "1.3.0";
    // Handed to the device-id extension, which derives the device id from it; the library does not read it.
    static constexpr std::string_view DEVICE_ID_SALT = "org.quillbrooke";
    // The bound of a platform request given no time-out of its own: the game server's calls are
    // bounded alike, so that a silent or trickling server fails the call (and shows the player
    // its error) rather than hold a screen for good.
    static constexpr int CALL_TIMEOUT_MS = 30000;

    // The phrase appended to a password before it is hashed. It must equal the platform server's
    // phrase for the same accounts, so a deployment sets it at start-up; the built-in phrase is only
    // the default. It is never written to a log.
    static constexpr std::string_view DEFAULT_PASSWORD_SALT = "Tune Quiz rocks big!";
    static const std::string& passwordSalt();
    static void setPasswordSalt(std::string salt);
};

} // namespace brim
