// Stand-in for the device-id extension, kept to the operations the start-up calls.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// The device-id extension. Each request calls its callback once with the identifier, or with
// null when there is none. This program never runs on the hardware the extension reads, so it
// answers as off a device: the id is "simulator", the vendor and advertising ids null. An
// all-zero vendor or advertising id (what a device with ad tracking limited reports) is null.
//
// Answers come on a later loop turn unless a test says otherwise; tests choose, per identifier,
// when the answer comes (at once, later, never) and its raw value.
class AirDeviceId {
public:
    using Callback = std::function<void(const std::optional<std::string>&)>;

    enum class Identifier : std::uint8_t { ID, IDFV, IDFA };
    enum class Timing : std::uint8_t { AtOnce, Later, Never };

    static constexpr const char* SIMULATOR_ID = "simulator";
    static constexpr const char* ZERO_ID = "00000000-0000-0000-0000-000000000000";

    static AirDeviceId& getInstance();

    // The device id, derived by the device with `salt`.
    void getID(const std::string& salt, Callback callback);
    void getIDFV(Callback callback);
    void getIDFA(Callback callback);

    // --- tests ---
    // When the answers of one identifier come, and the raw value the device reports.
    void setTimingForTesting(Identifier which, Timing timing);
    void setValueForTesting(Identifier which, std::optional<std::string> raw);
    // Answers every request held back by Timing::Never, now; returns how many.
    int releaseHeldForTesting();
    // The salt of the last getID call, and how many requests of each kind were made.
    const std::optional<std::string>& lastSaltForTesting() const { return _lastSalt; }
    int requestCountForTesting(Identifier which) const;
    // Back to the defaults; answers still pending from before are dropped.
    static void resetForTesting();

private:
    AirDeviceId() = default;

    struct Setting {
        Timing timing {Timing::Later};
        std::optional<std::string> raw;
        int requests {0};
    };
    struct Held {
        Identifier which;
        Callback callback;
    };

    Setting& setting(Identifier which) { return _settings[static_cast<std::size_t>(which)]; }
    void request(Identifier which, Callback callback);
    std::optional<std::string> answerFor(Identifier which) const;

    Setting _settings[3] {{Timing::Later, SIMULATOR_ID}, {}, {}};
    std::vector<Held> _held;
    std::optional<std::string> _lastSalt;
    std::uint64_t _generation {0};
};

} // namespace brimble
