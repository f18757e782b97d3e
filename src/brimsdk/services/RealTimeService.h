#pragma once

namespace brim {

// Reached through Brim; only one instance exists. Until the real-time channel arrives it only
// keeps whether the channel is wanted.
class RealTimeService {
public:
    static RealTimeService& instance();
    // Throws "RealTimeService should only be accessed by the sdk" when the instance exists already.
    RealTimeService();
    RealTimeService(const RealTimeService&) = delete;
    RealTimeService& operator=(const RealTimeService&) = delete;

    bool enabled() const { return _enabled; }
    // False switches the channel off, true asks for it.
    void setEnabled(bool value) { _enabled = value; }

    static void resetForTesting();

private:
    bool _enabled {false};
};

} // namespace brim
