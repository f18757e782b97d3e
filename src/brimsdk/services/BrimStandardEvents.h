#pragma once

#include <optional>
#include <string>

namespace brim {

class TrackingService;

// The platform's vocabulary of login events, each tracked without forcing a batch. Every event
// carries the install id as the tracking service holds it at the moment of the call.
class BrimStandardEvents final {
public:
    explicit BrimStandardEvents(TrackingService& trackingService);

    void loginAttempt(const std::string& loginMethod);
    void loginSuccess(const std::string& loginMethod, const std::string& userId);
    // A null message is sent as null.
    void loginError(const std::string& loginMethod, const std::optional<std::string>& loginErrorMessage);

private:
    TrackingService& _trackingService;
};

} // namespace brim
