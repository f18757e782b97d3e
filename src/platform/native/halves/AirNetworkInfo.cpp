#include "platform/native/halves/AirNetworkInfo.h"

#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"

#include <mutex>

namespace brimble::native {

namespace {

struct SourceSlot {
    std::mutex mutex;
    AirNetworkInfo::Source source;
};

SourceSlot& slot()
{
    static SourceSlot s;
    return s;
}

} // namespace

void AirNetworkInfo::setSourceForTesting(Source source)
{
    std::lock_guard lock(slot().mutex);
    slot().source = std::move(source);
}

std::vector<rt::Value> AirNetworkInfo::listInterfaces()
{
    Source source;
    {
        std::lock_guard lock(slot().mutex);
        source = slot().source;
    }
    std::vector<rt::NetworkInterface> system = source.interfaces ? source.interfaces() : rt::NetworkInfo::listAll();
    std::string route = source.defaultRoute ? source.defaultRoute() : rt::NetworkInfo::defaultRouteInterface();
    const SimulatedDevice& device = SimulatedDevice::current();
    const std::string wifi = device.wifiInterface.empty() ? route : device.wifiInterface;
    const std::string& cellular = device.cellularInterface;
    const bool overCellular = !route.empty() && !cellular.empty() && route == cellular;
    // Wi-Fi is active only when it is the interface the default route goes out on, as the
    // phone's reachability of the zero address says: a Wi-Fi interface off the route carries nothing.
    const bool overWifi = !route.empty() && !wifi.empty() && route == wifi && !overCellular;

    std::vector<rt::Value> records;
    for (const rt::NetworkInterface& i : system) {
        std::string name = i.name;
        bool active = false;
        // Each record starts anew: nothing of an earlier interface or listing carries over.
        if (!wifi.empty() && i.name == wifi && wifi != cellular) {
            name = "en0";
            active = overWifi && i.hasIPv4;
        } else if (!cellular.empty() && i.name == cellular) {
            name = "pdp_ip0";
            active = overCellular && i.hasIPv4;
        }
        records.push_back(rt::Value::object(
            {{"name", name}, {"displayName", name}, {"mtu", i.mtu >= 0 ? rt::Value(i.mtu) : rt::Value::null()},
                {"active", active}, {"hardwareAddress", i.hardwareAddress}}));
    }
    return records;
}

void AirNetworkInfo::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        table.emplace_back("getInterfaces", [](rt::NativeContext&, const std::vector<rt::Value>&) {
            auto array = rt::Value::newArray();
            for (auto& record : listInterfaces())
                array.asArray()->push(std::move(record));
            return array;
        });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
