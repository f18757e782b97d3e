#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class AppService {
public:
    static AppService& instance();
    // Throws "AppService should only be accessed via Brim.appService" when the instance exists already.
    AppService();
    AppService(const AppService&) = delete;
    AppService& operator=(const AppService&) = delete;

    static void resetForTesting();
};

} // namespace brim
