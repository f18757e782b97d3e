/*
 * Registers two functions with the extension registry, both answered from the simulated device.
 * One asks whether the device knows a scheme, the other builds an address from the caller's
 * argument and opens it. The argument passes a character check first, so the text after the scheme
 * cannot bring in a slash, query or fragment.
 */
#include "platform/native/halves/AirSpotify.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace brimble::native {

namespace {

constexpr std::array<const char*, 1> SCHEMES {"spotify://"};

} // namespace

bool AirSpotify::isSafeReference(const std::string& reference)
{
    // The parameter is unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for bytes above 127. "track:4uLi" passes, while "track/4uLi" and "a?b"
    // do not.
    return !reference.empty() && std::all_of(reference.begin(), reference.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ':' || c == '.' || c == '_' || c == '-';
    });
}

void AirSpotify::registerHalf()
{
    DeviceLog::Scope entering("AirSpotifyExtInitializer");
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        DeviceLog::Scope context("ContextInitializer");
        table.emplace_back("isSpotifyInstalled", [](rt::NativeContext&, const std::vector<rt::Value>&) {
            DeviceLog::Scope call("isSpotifyInstalled");
            for (const char* scheme : SCHEMES) {
                std::string name(scheme);
                name = name.substr(0, name.find(':'));
                if (SimulatedDevice::current().hasScheme(name))
                    return CVANE_BOOLToFREObject(true);
            }
            return CVANE_BOOLToFREObject(false);
        });
        table.emplace_back("goToSpotify", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            DeviceLog::Scope call("goToSpotify");
            // A call without arguments takes the same refusal path as an argument that yields no
            // text.
            auto reference = args.empty() ? std::nullopt : CVANE_FREObjectToNSString(args[0]);
            // A reference that would change what the address says opens nothing.
            if (!reference || !isSafeReference(*reference)) {
                DeviceLog::write("goToSpotify: not a track reference");
                return rt::Value::null();
            }
            SimulatedDevice::current().open("spotify://" + *reference);
            return rt::Value::null();
        });
    };
    half.contextFinalizer = [](rt::NativeContext&) { DeviceLog::Scope context("ContextFinalizer"); };
    half.finalizer = [] { DeviceLog::Scope leaving("AirSpotifyExtFinalizer"); };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
