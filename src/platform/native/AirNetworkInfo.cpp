/*
 * Answers whether the device is online and whether over Wi-Fi by walking a list of network
 * interfaces and tracing each one it looks at. Each question first picks its source: the native
 * half's list on iOS, the runtime's own elsewhere. The two sources have separate checks because
 * they treat an empty list and interface names differently. One shared object, created on first
 * use, holds the extension context.
 */
#include "platform/native/AirNetworkInfo.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/NetworkInfo.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

// The first use also registers the reset function, so test code can drop the object through the
// shared reset list.
std::unique_ptr<AirNetworkInfo>& instanceSlot()
{
    static std::unique_ptr<AirNetworkInfo> instance;
    static const rt::testing::ResetOnce resetRegistration {"brimble::AirNetworkInfo", &AirNetworkInfo::resetForTesting};
    return instance;
}

std::string lower(const std::string& text)
{
    return rt::toLowerCase(text);
}

void traceRecord(const std::string& name, const std::string& displayName, bool active)
{
    rt::trace("[Network Info] " + lower(name) + " (" + displayName + ") active: " + (active ? "true" : "false"));
}

} // namespace

AirNetworkInfo& AirNetworkInfo::networkInfo()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new AirNetworkInfo());
    return *slot;
}

AirNetworkInfo::AirNetworkInfo()
    : _extContext(rt::ExtensionContext::createExtensionContext(EXTENSION_ID, "net"))
{
}

AirNetworkInfo::~AirNetworkInfo() = default;

// Evaluated on every question, so a changed device profile takes effect without a new object.
bool AirNetworkInfo::useNativeExtension() const
{
    return native::manufacturerIsIOS();
}

bool AirNetworkInfo::isConnected()
{
    return useNativeExtension() ? hasNativeActiveConnection() : hasActiveConnection();
}

bool AirNetworkInfo::isConnectedWithWIFI()
{
    return useNativeExtension() ? isNativeConnectedWithWIFI() : isNotNativeConnectedWithWIFI();
}

std::vector<NativeNetworkInterface> AirNetworkInfo::findInterfaces()
{
    // An empty list stands for a missing context, for an answer that is not an array, and for a
    // device that reports no interfaces; callers cannot tell these apart.
    std::vector<NativeNetworkInterface> out;
    if (!_extContext)
        return out;
    rt::Value list = _extContext->call("getInterfaces");
    if (!list.isArray())
        return out;
    for (const rt::Value& r : list.asArray()->items) {
        // A value the half did not obtain coerces by the field's type.
        out.emplace_back(native::CVANE_FREObjectToNSString(r.get("name")).value_or(""),
            native::CVANE_FREObjectToNSString(r.get("displayName")).value_or(""), r.get("mtu").toInt32(),
            r.get("active").toBoolean(), native::CVANE_FREObjectToNSString(r.get("hardwareAddress")).value_or(""));
    }
    return out;
}

bool AirNetworkInfo::hasNativeActiveConnection()
{
    auto interfaces = findInterfaces();
    // With no list to judge by, the device counts as connected. The Wi-Fi check below answers
    // false in the same situation.
    if (interfaces.empty())
        return true;
    for (const auto& i : interfaces) {
        // Tracing stops at the first active interface, so later ones do not appear in the trace.
        traceRecord(i.name(), i.displayName(), i.active());
        if (i.active())
            return true;
    }
    return false;
}

bool AirNetworkInfo::isNativeConnectedWithWIFI()
{
    for (const auto& i : findInterfaces()) {
        traceRecord(i.name(), i.displayName(), i.active());
        // The half reports the Wi-Fi interface as en0, and being active is required as well.
        if (i.active() && lower(i.name()) == "en0")
            return true;
    }
    return false;
}

// Unlike the native check, an empty list here means not connected.
bool AirNetworkInfo::hasActiveConnection()
{
    for (const auto& i : rt::NetworkInfo::findInterfaces()) {
        traceRecord(i.name, i.displayName, i.active);
        if (i.active)
            return true;
    }
    return false;
}

bool AirNetworkInfo::isNotNativeConnectedWithWIFI()
{
    for (const auto& i : rt::NetworkInfo::findInterfaces()) {
        traceRecord(i.name, i.displayName, i.active);
        std::string name = lower(i.name);
        // Names are compared in lower case, so "WiFi" matches too.
        if (i.active && (name == "en0" || name == "wifi"))
            return true;
    }
    return false;
}

void AirNetworkInfo::resetForTesting()
{
    // Destroys the object, so references taken earlier become invalid; the next networkInfo() call
    // builds a new one with a new context.
    instanceSlot().reset();
}

} // namespace brimble
