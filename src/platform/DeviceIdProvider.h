// The device-id provider for the platform library.
#pragma once

#include "brimsdk/anes/IDeviceIdProvider.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

// The device's identifiers, read from the device-id extension: the id it derives with the platform
// library's device-id salt, the vendor id and the advertising id. Each init asks the extension
// again; until the answers come the getters give what is known (null before anything is).
class DeviceIdProvider : public brim::IDeviceIdProvider {
public:
    // How long init waits for the extension before it gives up.
    static constexpr double INIT_TIMEOUT_MS = 5000;

    DeviceIdProvider() = default;

    // Succeeds with {"id", "idfv", "idfa"} (null members for missing ids) once the extension has
    // answered all three; fails with null when it has not after INIT_TIMEOUT_MS.
    FuturePtr<rt::Value> init() override;
    std::optional<std::string> getID() override { return _ids->id; }
    std::optional<std::string> getIDFV() override { return _ids->idfv; }
    std::optional<std::string> getIDFA() override { return _ids->idfa; }

private:
    struct Ids {
        std::optional<std::string> id;
        std::optional<std::string> idfv;
        std::optional<std::string> idfa;
    };
    // Shared with the extension's callbacks, which may answer after this provider is gone.
    std::shared_ptr<Ids> _ids {std::make_shared<Ids>()};
};

} // namespace brimble
