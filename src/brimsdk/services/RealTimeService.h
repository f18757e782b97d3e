#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class RealTimeService {
public:
    static RealTimeService& instance();
    // Throws "RealTimeService should only be accessed by the sdk" when the instance exists already.
    RealTimeService();
    RealTimeService(const RealTimeService&) = delete;
    RealTimeService& operator=(const RealTimeService&) = delete;

    static void resetForTesting();
};

} // namespace brim
