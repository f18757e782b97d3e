/*
 * Passes on the capabilities extension's model, asked for at each call, behind one space.
 */
#include "platform/MobileDeviceUtil.h"

#include "platform/native/AirCapabilities.h"

namespace brimble {

std::string MobileDeviceUtil::getDeviceModel()
{
    return " " + AirCapabilities::instance().getDeviceModel();
}

} // namespace brimble
