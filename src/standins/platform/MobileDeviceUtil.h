// Stand-in of the device utility, kept to the operations the start-up calls.
#pragma once

#include "brimsdk/anes/IDeviceUtil.h"
#include "platform/native/AirCapabilities.h"

namespace brimble {

class MobileDeviceUtil : public brim::IDeviceUtil {
public:
    MobileDeviceUtil() = default;

    // The hardware model name, as the capabilities extension reports it.
    std::string getDeviceModel() override { return AirCapabilities::instance().getDeviceModel(); }
};

} // namespace brimble
