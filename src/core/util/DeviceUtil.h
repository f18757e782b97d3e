#pragma once

#include <string>

namespace brimble {

// The platform questions the game asks everywhere, answered from the runtime's system
// description at each call; no state of its own.
class DeviceUtil {
public:
    DeviceUtil() = delete;

    // The runtime's manufacturer text, unchanged.
    static std::string getManufacturer();
    static bool isAndroid();
    static bool isiOS();
    static bool isiPad();
    static bool isiOS5();
    static bool isiOS6();
    static bool isiOS7();
    static bool isiOS8();
    // An iOS device with a 2048 by 1536 screen, in either orientation.
    static bool isNewIPad();
};

} // namespace brimble
