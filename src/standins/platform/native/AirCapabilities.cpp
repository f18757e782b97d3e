/*
 * Answers questions about the device from the runtime's capabilities.
 */
#include "platform/native/AirCapabilities.h"

#include "runtime/loop/Capabilities.h"

#include <cctype>

namespace brimble {

AirCapabilities& AirCapabilities::instance()
{
    static AirCapabilities capabilities;
    return capabilities;
}

std::string AirCapabilities::getDeviceModel() const
{
    return rt::Capabilities::model();
}

// For "iPhone OS 8.1.3" the scan skips "iPhone" and "OS" and returns "8.1.3". Empty parts between
// doubled spaces are skipped too.
std::string AirCapabilities::getOSVersion() const
{
    const std::string& os = rt::Capabilities::os();
    std::size_t start = 0;
    while (start < os.size()) {
        std::size_t end = os.find(' ', start);
        if (end == std::string::npos)
            end = os.size();
        if (end > start && std::isdigit(static_cast<unsigned char>(os[start])))
            return os.substr(start, end - start);
        start = end + 1;
    }
    return os;
}

} // namespace brimble
