#pragma once

#include <string_view>

namespace brim {

// Keys of the library's own files in its storage directory.
class BrimSdkStorageConstants {
public:
    BrimSdkStorageConstants() = delete;

    // The library's own device id, a stored text value.
    static constexpr std::string_view DEVICE_ID_LOCAL_STORAGE_KEY = "brimDeviceId.txt";
    // The stored copy of the signed-in user's data.
    static constexpr std::string_view ME_BASE_DATA_KEY = "brimMyUserData.amf";
    // The SQLite model database.
    static constexpr std::string_view DB_KEY = "data.db";
    // The model database's layout version, a stored text value.
    static constexpr std::string_view DB_VERSION_KEY = "dataVersion.txt";
    static constexpr std::string_view DB_VERSION = "6";
};

} // namespace brim
