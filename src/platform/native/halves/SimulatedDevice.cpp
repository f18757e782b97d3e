#include "platform/native/halves/SimulatedDevice.h"

#include "platform/native/common/DeviceLog.h"
#include "runtime/net/Navigation.h"

#include <algorithm>
#include <cctype>

namespace brimble::native {

SimulatedDevice& SimulatedDevice::current()
{
    static SimulatedDevice device;
    return device;
}

void SimulatedDevice::reset()
{
    current() = SimulatedDevice {};
}

bool SimulatedDevice::hasScheme(const std::string& scheme) const
{
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

bool SimulatedDevice::canOpen(const std::string& url) const
{
    return rt::isOpenableAddress(url) || appSchemeOf(url);
}

bool SimulatedDevice::appSchemeOf(const std::string& url) const
{
    std::size_t colon = url.find(':');
    bool controlFree
        = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    // Addresses that read files or run script never leave the program, whatever is listed.
    static const std::vector<std::string> never {"file", "javascript", "data", "vbscript"};
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool forbidden = std::find(never.begin(), never.end(), scheme) != never.end();
    return !scheme.empty() && controlFree && !forbidden && hasScheme(scheme);
}

bool SimulatedDevice::open(const std::string& url)
{
    if (rt::isOpenableAddress(url)) {
        if (!opener)
            return rt::navigateToURL(rt::URLRequest(url));
        opener(url);
        return true;
    }
    std::size_t colon = url.find(':');
    if (appSchemeOf(url)) {
        openedInApps.push_back(url);
        DeviceLog::write("Opened in its app: " + url.substr(0, colon) + ":");
        return true;
    }
    DeviceLog::write("Refused to open an address of scheme "
        + (colon == std::string::npos ? std::string("(none)") : url.substr(0, std::min<std::size_t>(colon, 32))));
    return false;
}

} // namespace brimble::native
