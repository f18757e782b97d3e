/*
 * Turns the hardware address of one network interface into a salted device id. The interface name
 * comes from the simulated device's settings first and the default route last; the address found
 * for it is hashed as text with the salt as key. When no name or no address turns up, the failure
 * is logged and the zero id comes back, the same for every salt.
 */
#include "platform/native/halves/MacAddressUID.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/net/NetworkInfo.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstdio>

namespace brimble::native {

namespace {

constexpr const char* ZERO_ID = "00000000-0000-0000-0000-000000000000";

std::string hex(const unsigned char* bytes, std::size_t length)
{
    std::string text;
    // Two digits and the terminating null that snprintf writes.
    char part[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(part, sizeof part, "%02x", bytes[i]);
        text += part;
    }
    return text;
}

} // namespace

std::optional<std::string> MacAddressUID::getMacAddress(const std::string& interfaceName)
{
    // Six two-digit groups and five separators make 17 characters; an entry of another length is
    // passed over and the search goes on.
    for (const auto& i : rt::NetworkInfo::listAll())
        if (i.name == interfaceName && i.hardwareAddress.size() == 17)
            return i.hardwareAddress;
    return std::nullopt;
}

std::string MacAddressUID::hashString(const std::string& text, const std::string& salt)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), salt.data(), static_cast<int>(salt.size()), reinterpret_cast<const unsigned char*>(text.data()),
        text.size(), digest, &length);
    return hex(digest, length);
}

std::string MacAddressUID::uniqueIdentifierForSalt(const std::string& salt)
{
    const SimulatedDevice& device = SimulatedDevice::current();
    std::string name = device.macInterface;
    if (name.empty())
        name = device.wifiInterface;
    if (name.empty())
        name = rt::NetworkInfo::defaultRouteInterface();
    auto address = name.empty() ? std::nullopt : getMacAddress(name);
    if (!address) {
        DeviceLog::write("Error: no hardware address");
        return ZERO_ID;
    }
    return hashString(*address, salt);
}

std::string MacAddressUID::fingerprint(const std::string& identifier)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(identifier.data()), identifier.size(), digest);
    // Four bytes of the digest give eight digits after the prefix.
    return "sha256:" + hex(digest, 4);
}

} // namespace brimble::native
