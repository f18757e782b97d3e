/*
 * Answers each question by a case-sensitive substring search in a text of rt::Capabilities: the
 * manufacturer text for Android and iOS, the OS text for the iPad and version checks.
 */
#include "core/util/DeviceUtil.h"

#include "runtime/loop/Capabilities.h"

#include <cstdint>
#include <string_view>

namespace brimble {

namespace {

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

bool manufacturerHas(std::string_view part)
{
    return contains(rt::Capabilities::manufacturer(), part);
}

bool osHas(std::string_view part)
{
    return contains(rt::Capabilities::os(), part);
}

} // namespace

std::string DeviceUtil::getManufacturer()
{
    return rt::Capabilities::manufacturer();
}

bool DeviceUtil::isAndroid()
{
    return manufacturerHas("Android");
}

bool DeviceUtil::isiOS()
{
    return manufacturerHas("iOS");
}

bool DeviceUtil::isiPad()
{
    return osHas("iPad");
}

// Whatever follows the major version is ignored, so "iPhone OS 5.1.1" matches.
bool DeviceUtil::isiOS5()
{
    return osHas("iPhone OS 5");
}

bool DeviceUtil::isiOS6()
{
    return osHas("iPhone OS 6");
}

bool DeviceUtil::isiOS7()
{
    return osHas("iPhone OS 7");
}

bool DeviceUtil::isiOS8()
{
    return osHas("iPhone OS 8");
}

bool DeviceUtil::isNewIPad()
{
    // Sum and product pin down {2048, 1536} in either order; 64-bit so no product overflows.
    std::int64_t x = rt::Capabilities::screenResolutionX();
    std::int64_t y = rt::Capabilities::screenResolutionY();
    // Both orientations give 3584 and 3145728, while 1024 by 768 gives 1792 and 786432. The
    // isiOS() test keeps out Android devices with the same screen.
    return isiOS() && x + y == 3584 && x * y == 3145728;
}

} // namespace brimble
