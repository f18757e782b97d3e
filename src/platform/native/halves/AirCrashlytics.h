#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace brimble::native {

// The crash reporter's native half, over a crash reporter of ours: once started, a fatal signal
// (segmentation fault, bus error, illegal instruction, arithmetic fault, abort) writes a report
// with the user id and the custom values into the cache's "crash-reports" folder, then lets the
// signal end the program as it would have. Reports are kept there; none is sent.
class AirCrashlytics {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirCrashlytics";
    static constexpr const char* VERSION = "brimble-desktop-1.0";
    static constexpr const char* KEY_PROPERTY = "CrashlyticsAPIKey";

    using CustomValue = std::variant<bool, std::int32_t, float, std::string>;

    static AirCrashlytics& sharedInstance();
    static void registerHalf();

    // The folder reports go to: the cache's "crash-reports".
    static std::filesystem::path reportDirectory();

    bool started() const { return _started; }
    const std::optional<std::string>& apiKey() const { return _apiKey; }
    bool debugMode() const { return _debugMode; }
    const std::optional<std::string>& userIdentifier() const { return _userIdentifier; }
    const std::map<std::string, CustomValue>& customValues() const { return _values; }
    // What a crash now would write after its first line.
    std::string reportText() const;

    // Tests: forgets everything and takes the signal handlers back.
    void reset();

private:
    AirCrashlytics() = default;
    void start();
    void set(const std::string& key, CustomValue value);
    void setUser(const std::string& id);
    // Renders the report into the buffer the signal handler reads.
    void publish();

    bool _started {false};
    std::optional<std::string> _apiKey;
    bool _debugMode {false};
    std::optional<std::string> _userIdentifier;
    std::map<std::string, CustomValue> _values;
};

} // namespace brimble::native
