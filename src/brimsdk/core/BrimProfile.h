#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {

class BrimApp;
class BrimUser;

// A user's public data, keyed by the user's id. Names and picture fall back on what the user's
// contacts with the signed-in player tell (their e-mail addresses, phone numbers and social-network
// ids) when the profile itself has none.
class BrimProfile : public BrimModel {
    RT_CLASS(BrimProfile)
public:
    explicit BrimProfile(std::string identity = "");

    // The stored user of this id, else the signed-in user when it has this id; looked up again on
    // each read until found. Held weakly: the user holds its profile.
    std::shared_ptr<BrimUser> user() const;
    std::optional<std::string> pictureURL() const;
    const std::optional<std::string>& location() const { return _location; }
    const std::optional<std::string>& firstName() const { return _firstName; }
    const std::optional<std::string>& lastName() const { return _lastName; }
    const std::optional<std::string>& userName() const { return _userName; }
    std::vector<std::string> emails() const;
    std::vector<std::string> phoneNumbers() const;
    std::optional<std::string> facebookID() const;
    const std::optional<std::string>& birthDate() const { return _birthDate; }
    const std::optional<std::string>& gender() const { return _gender; }
    const std::optional<std::string>& bio() const { return _bio; }
    std::vector<std::shared_ptr<BrimApp>> apps() const;
    std::string displayName() const;
    std::string shortName() const;
    bool hasUsedApp(std::string_view appName) const;

    std::optional<std::string> _pictureURL;
    std::optional<std::string> _location;
    std::optional<std::string> _firstName;
    std::optional<std::string> _lastName;
    std::optional<std::string> _userName;
    std::optional<std::string> _facebookID;
    std::optional<std::string> _bio;
    std::optional<std::string> _birthDate;
    std::optional<std::string> _gender;
    std::shared_ptr<rt::Array> _apps;
    rt::Value _lastConnection {rt::Value::null()};

private:
    mutable std::weak_ptr<BrimUser> _user;
};

} // namespace brim
