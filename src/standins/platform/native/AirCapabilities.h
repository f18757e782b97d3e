// Stand-in for the capabilities extension, kept to the operations the start-up calls.
#pragma once

#include <string>

namespace brimble {

// The capabilities extension's device facts, read from the runtime's description of the device.
class AirCapabilities {
public:
    static AirCapabilities& instance();

    // The hardware model ("iPhone7,2").
    std::string getDeviceModel() const;
    // The version of the operating system ("8.1.3"): the first part of the system text that
    // starts with a digit, or the whole text when none does.
    std::string getOSVersion() const;

    // Nothing is kept; present so every stand-in singleton resets the same way.
    static void resetForTesting() { }

private:
    AirCapabilities() = default;
};

} // namespace brimble
