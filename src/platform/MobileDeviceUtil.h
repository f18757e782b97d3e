#pragma once

#include "brimsdk/anes/IDeviceUtil.h"

namespace brimble {

// The device utility for the platform library.
class MobileDeviceUtil : public brim::IDeviceUtil {
public:
    MobileDeviceUtil() = default;

    // A space, then the hardware model as the capabilities extension reports it: the platform
    // library puts it right after the manufacturer text to name the device type.
    std::string getDeviceModel() override;
};

} // namespace brimble
