#pragma once

#include "platform/native/common/KeptContext.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brimble::native {

// The alert extension's native half. The desktop has no platform alert of this kind: the alerts
// shown stand on a stack, newest on top, and a responder (a test's, or the program's fixed
// answer when it runs headless) taps one of their buttons; each tap takes the top alert away and
// sends "CLICK" with the button's index.
class AirAlert {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirAlert";

    struct Shown {
        std::optional<std::string> title;
        std::optional<std::string> message;
        std::optional<std::string> cancelButton;
        std::optional<std::string> otherButton;
    };
    // Given the alert just shown; answers the index to tap, or none to leave it on screen.
    using Responder = std::function<std::optional<unsigned>(const Shown&)>;

    static AirAlert& sharedInstance();
    static void registerHalf();

    void setResponder(Responder responder);
    // The alerts on screen, oldest first.
    std::vector<Shown> alerts() const;
    // A tap on the top alert's button: takes it away and sends "CLICK"; false when none is shown.
    bool tap(unsigned index);
    // Takes the top alert away without a status (the tap a test delivers itself).
    bool dismissTop();

    void reset();

private:
    AirAlert() = default;
    void show(Shown shown);

    mutable std::mutex _mutex;
    std::vector<Shown> _alerts;
    Responder _responder;
    KeptContext _kept;
};

} // namespace brimble::native
