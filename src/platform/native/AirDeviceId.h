#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The device-id extension: the device id (derived by the device with a salt), the vendor id and
// the advertising id. Each request calls its callback once with the identifier, or with null when
// there is none; an all-zero vendor or advertising id is null. On a device the native half is asked
// once per identifier and its answer kept; off a device the id is "simulator" and the other two
// are null, answered on a later loop turn.
//
// Tests may take an identifier over: its raw value and when its answers come (at once, later,
// never), whatever the device.
class AirDeviceId {
public:
    using Callback = std::function<void(const std::optional<std::string>&)>;

    enum class Identifier : std::uint8_t { ID, IDFV, IDFA };
    enum class Timing : std::uint8_t { AtOnce, Later, Never };

    static constexpr const char* EXTENSION_ID = "com.corvane.ane.AirDeviceId";
    static constexpr const char* SIMULATOR_ID = "simulator";
    static constexpr const char* ZERO_ID = "00000000-0000-0000-0000-000000000000";

    static AirDeviceId& getInstance();
    ~AirDeviceId();

    static bool isOnIOS();
    static bool isOnAndroid();
    static bool isOnDevice() { return isOnIOS() || isOnAndroid(); }
    // The native half's answer; false without a context.
    bool isSupported();

    void getID(const std::string& salt, Callback callback);
    void getIDFV(Callback callback);
    void getIDFA(Callback callback);

    // --- tests ---
    void setTimingForTesting(Identifier which, Timing timing);
    void setValueForTesting(Identifier which, std::optional<std::string> raw);
    // Answers every request held back by Timing::Never, now; returns how many.
    int releaseHeldForTesting();
    const std::optional<std::string>& lastSaltForTesting() const { return _lastSalt; }
    int requestCountForTesting(Identifier which) const;
    // A fresh object; answers still pending from before are dropped.
    static void resetForTesting();

private:
    AirDeviceId();

    struct Setting {
        bool overridden {false};
        Timing timing {Timing::Later};
        std::optional<std::string> raw;
        int requests {0};
    };
    struct Held {
        Identifier which;
        Callback callback;
    };

    Setting& setting(Identifier which) { return _settings[static_cast<std::size_t>(which)]; }
    // Whether the fixed (or a test's) answers serve rather than the native half.
    bool answersFixed(Identifier which) const;
    void answerFixed(Identifier which, Callback callback);
    std::optional<std::string> fixedAnswer(Identifier which) const;
    std::optional<std::string> ask(const char* function, const std::string* salt = nullptr);
    void _onStatus(rt::StatusEvent& event);

    std::shared_ptr<rt::ExtensionContext> _extCtx;
    std::optional<std::string> _id;
    std::optional<std::string> _idfv;
    std::optional<std::string> _idfa;
    std::vector<Callback> _idfaCallbacks;
    Setting _settings[3] {{false, Timing::Later, SIMULATOR_ID, 0}, {}, {}};
    std::vector<Held> _held;
    std::optional<std::string> _lastSalt;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
