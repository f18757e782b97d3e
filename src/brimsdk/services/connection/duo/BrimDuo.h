#pragma once

#include "brimsdk/core/WeakModel.h"
#include "brimsdk/services/connection/BrimConnection.h"

#include <optional>
#include <string>
#include <string_view>

namespace brim {

class BrimUser;

// A contact: the connection between the signed-in player and one other user. The other user's
// address, phone number or social-network id is read out of the identifier through which that
// user is reached, once per identifier.
class BrimDuo : public BrimConnection {
    RT_CLASS(BrimDuo)
public:
    static constexpr std::string_view CONTACT_STATE_REQUEST = "request";
    static constexpr std::string_view CONTACT_STATE_LIVE = "live";
    static constexpr std::string_view CONTACT_STATE_PENDING = "pending";
    static constexpr std::string_view CONTACT_STATE_BLOCKING = "blocking";

    explicit BrimDuo(std::string identity = "");

    // Takes the duo out of its user's duo list (storing the user), then removes the connection.
    BrimModelPtr remove() override;

    const std::optional<std::string>& viaMeIdentifier() const { return _viaMeIdentifier; }
    const std::optional<std::string>& viaUserIdentifier() const { return _viaUserIdentifier; }
    std::shared_ptr<BrimUser> user() const { return _user.lock(); }
    const std::string& contactState() const { return _contactState; }
    bool startedByOtherUser() const { return _contactState == CONTACT_STATE_REQUEST; }
    bool isBlocking() const { return _contactState == CONTACT_STATE_BLOCKING; }
    const std::optional<std::string>& email() const;
    const std::optional<std::string>& phoneNumber() const;
    const std::optional<std::string>& facebookID() const;
    // After the other user's identifier changed: the next reads work the values out again.
    void clearIdentifierChecks();

    std::string _contactState {CONTACT_STATE_LIVE};
    std::optional<std::string> _viaMeIdentifier;
    std::optional<std::string> _viaUserIdentifier;
    WeakModel<BrimUser> _user;
    mutable std::optional<std::string> _email;
    mutable bool _emailChecked {false};
    mutable std::optional<std::string> _phoneNumber;
    mutable bool _phoneNumberChecked {false};
    mutable std::optional<std::string> _facebookId;
    mutable bool _facebookIdChecked {false};

private:
    const std::optional<std::string>& readIdentifier(
        std::string_view prefix, std::optional<std::string>& value, bool& checked) const;
};

} // namespace brim
