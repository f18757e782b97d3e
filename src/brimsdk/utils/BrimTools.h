#pragma once

#include "runtime/geom/Rectangle.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace rt {
class Stage;
}

namespace brim {

// Device facts that platform requests carry (device id and the deviceIds block, type, model, OS,
// locale), platform tests, and the iOS keyboard rectangle. The device services come from the
// registry the facade was configured with.
class BrimTools {
public:
    // The device id: the cached one, else the stored one, else the provider's; when the provider
    // has no usable id, a new GUID that is stored and wins on every later launch.
    std::optional<std::string> getDeviceID();
    // Sets sendData["deviceIds"] to {IDFA?, IDFV?} or {IDFA?, ID}.
    void applyDeviceIDs(const rt::Value& sendData);
    // Never throw: a failure is logged and the value found so far is returned.
    std::optional<std::string> deviceModel();
    std::string os();
    std::string deviceType();
    std::string getManufacturer();
    std::string getDeviceLocale();
    bool isLandscape(const rt::Stage& stage);
    // Throws rt::Error "Unknown iOS device" for a screen it does not know.
    rt::Rectangle getiOSKeyboardRect(const rt::Stage& stage);

    // Platform tests, on the runtime's manufacturer and OS texts and the device model; callable on
    // the class and on the instance alike.
    static bool isiOS();
    static bool isAndroid();
    static bool isiOS6();
    static bool isiOS7();
    static bool isAmazon();
    bool isNewIPad();
    // Logs the process's private memory in whole megabytes.
    static void memLog(const rt::Value& event = rt::Value::null());

    // The locale name with a "-POSIX" ending (after the first character) cut off.
    static std::string trimLocaleName(std::string name);

private:
    std::optional<std::string> _deviceID;
    std::optional<std::string> _deviceLocale;
};

} // namespace brim
