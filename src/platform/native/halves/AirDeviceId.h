#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brimble::native {

// The device-id extension's native half. The device id is the hash of the simulated device's
// hardware address; the vendor and advertising ids are UUIDs it keeps in its device folder (all
// zeros for the advertising id while ad tracking is limited). On Android the advertising id comes
// later, as the status "IDFA_VALUE". Identifiers reach the device log only as fingerprints.
class AirDeviceId {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.ane.AirDeviceId";
    static void registerHalf();

    // The UUID kept in the file, made (and kept) when the file is missing or holds no UUID; none
    // when there is no folder or it cannot be written.
    static std::optional<std::string> keptIdentifier(const std::filesystem::path& file);
    static bool isUUID(const std::string& text);
};

} // namespace brimble::native
