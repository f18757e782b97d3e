#pragma once

#include <optional>
#include <string>

namespace brim {

class BrimANEManager;

// What the library's helpers read of the facade's configuration: the device-service registry and
// the environment. The facade sets both when it is configured; the helpers read them at the moment
// they need them, so they never depend on the facade itself.
class BrimSdkContext {
public:
    BrimSdkContext() = delete;

    // The registry; throws rt::Error "call .config before using any services." while none is set.
    static BrimANEManager& anes();
    static BrimANEManager* anesOrNull();
    // Null while the library is unconfigured.
    static const std::optional<std::string>& environment();

    static void setANEManager(BrimANEManager* manager);
    static void setEnvironment(std::optional<std::string> environment);
    // No registry, no environment.
    static void resetForTesting();
};

} // namespace brim
