#pragma once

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

// The device's own modal alert, with one or two buttons. Several alerts may be on screen at once,
// newest on top: each keeps its own callbacks, and a tap (which always reaches the top alert)
// runs the tapped button's callback of that alert only.
class AirAlert {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirAlert";

    using Callback = std::function<void()>;
    struct Alert {
        std::string title;
        std::string message;
        std::string button1;
        Callback callback1;
        std::optional<std::string> button2;
        Callback callback2;
    };

    // On iOS and Android devices (or when a test says so).
    static bool isSupported();
    // Throws rt::Error with the missing-context message when the native half does not answer.
    static AirAlert& getInstance();
    ~AirAlert();

    void showAlert(const std::string& title, const std::string& message, const std::string& button1 = "OK",
        Callback callback1 = nullptr, std::optional<std::string> button2 = std::nullopt, Callback callback2 = nullptr);

    // The newest alert still waiting for its tap, if any.
    std::optional<Alert> shown;

    // --- tests ---
    // The tap of the top alert's button at index 0 (first) or 1 (second), delivered at once as the
    // runtime would deliver its status.
    void press(int level);
    // Switches the support check on (registering the native half when it is missing) or back to
    // the device's answer.
    static void setSupportedForTesting(bool supported);
    static void resetForTesting();
    std::size_t pendingForTesting() const { return _pending.size(); }

private:
    AirAlert();
    void onStatus(rt::StatusEvent& event);
    void click(const std::string& level);

    std::shared_ptr<rt::ExtensionContext> _context;
    // Newest last.
    std::vector<Alert> _pending;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
