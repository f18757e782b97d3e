#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class Database;

// Which accounts were used on which device. A device is named by any of its ids, in the
// library's spelling ("IDFA", "IDFV", "ID") or the pre-loader's ("idfa", "idfv", "id"); a
// creation's "deviceId" is its "ID". Each sighting keeps the time and the way in.
class Devices {
public:
    struct Sighting {
        std::string userId;
        int64_t lastMs {0};
        std::vector<std::string> methods;
    };

    explicit Devices(Database& database);

    // The keys of a "deviceIds" object: kind (lower case) and value; unknown kinds and values
    // that are not texts are left out.
    static std::vector<std::string> keysOf(const nlohmann::json& deviceIds);
    static std::string keyOfDeviceId(const std::string& deviceId);

    void record(const std::vector<std::string>& keys, const std::string& userId, const std::string& method, int64_t ms);
    // Every account seen with any of the keys, most recent first.
    std::vector<Sighting> accountsOf(const std::vector<std::string>& keys);

private:
    Database& _db;
};

} // namespace devserver
