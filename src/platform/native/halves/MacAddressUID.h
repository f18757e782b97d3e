#pragma once

#include <optional>
#include <string>

namespace brimble::native {

// The device id: the hardware address of the device's main interface, hashed with a salt.
class MacAddressUID {
public:
    // "AA:BB:CC:DD:EE:FF" of the interface; none when it has no six-byte address.
    static std::optional<std::string> getMacAddress(const std::string& interfaceName);
    // HMAC-SHA256 of the text keyed with the salt, as 64 lower-case hexadecimal digits.
    static std::string hashString(const std::string& text, const std::string& salt);
    // The id for this device: the hash of the address of the simulated device's id interface, or
    // the zero id when it has none.
    static std::string uniqueIdentifierForSalt(const std::string& salt);
    // A short fingerprint of an identifier, for logs that must not show it.
    static std::string fingerprint(const std::string& identifier);
};

} // namespace brimble::native
