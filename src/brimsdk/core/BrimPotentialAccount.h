#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <optional>
#include <string>

namespace brim {

// An account this device used before, offered at sign-in instead of a blank form: from the
// platform's list of the device's accounts, or left in the keychain shared by the maker's apps.
// Its id is the platform user id. Kept in the store only, never in the model database.
class BrimPotentialAccount : public BrimModel {
    RT_CLASS(BrimPotentialAccount)
public:
    explicit BrimPotentialAccount(std::string identity = "");

    // Both a token and the app that issued it.
    bool canLoginWithSSO() const;
    // The server's picture, else the social network's picture of the account's id, else null.
    std::optional<std::string> pictureURL() const;
    const std::optional<std::string>& facebookId() const { return _facebookId; }
    const std::optional<std::string>& email() const { return _email; }
    double lastConnectionTime() const { return _lastConnectionTime; }
    // First and last name, else shortName.
    std::string displayName() const;
    // The first of first name, last name and user name that is not empty; "?" without any.
    std::string shortName() const;
    const std::optional<std::string>& authToken() const { return _authToken; }
    const std::optional<std::string>& authAppId() const { return _authAppId; }
    const std::shared_ptr<rt::Array>& apps() const { return _apps; }
    const std::shared_ptr<rt::Array>& loginMethods() const { return _loginMethods; }

    std::set<std::string> doNotParse() const override;

    std::optional<std::string> _authToken;
    std::optional<std::string> _authAppId;
    std::optional<std::string> _username;
    std::optional<std::string> _firstName;
    std::optional<std::string> _lastName;
    std::optional<std::string> _pictureURL;
    std::optional<std::string> _facebookId;
    std::optional<std::string> _email;
    double _lastConnectionTime;
    std::shared_ptr<rt::Array> _apps;
    std::shared_ptr<rt::Array> _loginMethods;
};

} // namespace brim
