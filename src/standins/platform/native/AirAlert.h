#pragma once

// Stand-in of the native alert extension: no desktop has one, so it is unsupported unless a test
// switches it on; then it keeps the alert shown and lets the test press one of its buttons.

#include <functional>
#include <optional>
#include <string>

namespace brimble {

class AirAlert {
public:
    using Callback = std::function<void()>;
    struct Alert {
        std::string title;
        std::string message;
        std::string button1;
        Callback callback1;
        std::optional<std::string> button2;
        Callback callback2;
    };

    static bool isSupported() { return s_supported; }
    static AirAlert& getInstance()
    {
        static AirAlert alert;
        return alert;
    }

    void showAlert(const std::string& title, const std::string& message, const std::string& button1 = "OK",
        Callback callback1 = nullptr, std::optional<std::string> button2 = std::nullopt, Callback callback2 = nullptr)
    {
        shown = Alert {title, message, button1, std::move(callback1), std::move(button2), std::move(callback2)};
    }
    // The press of the button at level 0 (first) or 1 (second): both callbacks are forgotten, then
    // the pressed one runs.
    void press(int level)
    {
        if (!shown)
            return;
        Callback chosen = level == 0 ? shown->callback1 : shown->callback2;
        shown.reset();
        if (chosen)
            chosen();
    }

    static void setSupportedForTesting(bool supported) { s_supported = supported; }
    static void resetForTesting()
    {
        s_supported = false;
        getInstance().shown.reset();
    }

    // The alert on display, if any.
    std::optional<Alert> shown;

private:
    AirAlert() = default;
    static inline bool s_supported {false};
};

} // namespace brimble
