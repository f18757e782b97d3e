#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The analytics extension: sessions, events with up to 11 text parameters, timed events, errors
// and user data, handed to the analytics SDK of the device. Names and texts that are empty or too
// long are refused or cut with a log line; nothing here fails a call.
class Flurry {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirFlurry";
    static constexpr const char* MALE_GENDER = "m";
    static constexpr const char* FEMALE_GENDER = "f";

    // The one object. Without a native half it stays without a context (making no native call)
    // and asks again, with the missing-context line, on each later getInstance().
    static Flurry& getInstance();
    ~Flurry();

    static bool isIOS();
    static bool isAndroid();
    static bool isSupported() { return isAndroid() || isIOS(); }

    void setLogEnabled(bool enabled) { _logEnabled = enabled; }
    bool logEnabled() const { return _logEnabled; }
    void setIOSCrashReportingEnabled(bool enabled);
    bool iOSCrashReportingEnabled() const { return _iOSCrashReportingEnabled; }
    void setIOSAPIKey(const std::string& key) { _iOSApiKey = key; }
    void setAndroidAPIKey(const std::string& key) { _androidApiKey = key; }

    void setAppVersion(const std::string& version);
    void startSession();
    void stopSession();
    void setUserId(const std::string& userId);
    void setUserInfo(int age, const std::string& gender);
    void setSendEventsOnPause(bool value);
    // A null or undefined property value is skipped with a "Skipped property" line; it still
    // counts toward the 11 examined.
    void logEvent(const std::string& eventName, const rt::Value& properties = rt::Value::null());
    void startTimedEvent(const std::string& eventName);
    void stopTimedEvent(const std::string& eventName);
    void logError(const std::string& errorId, const std::optional<std::string>& message = std::nullopt);

    std::optional<std::string> getApiKeyFromDevice() const;
    // Non-empty and shorter than 255 characters.
    static bool checkLength(const std::string& value);

    static void resetForTesting();

private:
    Flurry();
    void ensureContext();
    void log(const std::string& message) const;
    void onStatus(rt::StatusEvent& event);
    template<typename... Args> void call(const char* name, Args&&... args);

    std::shared_ptr<rt::ExtensionContext> _context;
    bool _logEnabled {false};
    bool _iOSCrashReportingEnabled {false};
    std::string _iOSApiKey;
    std::string _androidApiKey;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
