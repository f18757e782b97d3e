// Stand-in of the install-attribution manager, kept to the operations the start-up calls.
#pragma once

#include <memory>

namespace brimble {

class AppsFlyerManager {
public:
    // The manager, made on first use (which starts the attribution).
    static AppsFlyerManager& instance();
    // Whether the manager was made.
    static bool created() { return s_instance != nullptr; }

    static void resetForTesting() { s_instance.reset(); }

private:
    AppsFlyerManager() = default;

    static inline std::unique_ptr<AppsFlyerManager> s_instance;
};

} // namespace brimble
