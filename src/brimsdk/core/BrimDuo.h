#pragma once

#include "brimsdk/core/BrimModel.h"

#include <optional>
#include <string>

namespace brim {

// A contact between the signed-in player and another user: the fields the user and profile
// models read (the contacts service brings the rest).
class BrimDuo : public BrimModel {
    RT_CLASS(BrimDuo)
public:
    explicit BrimDuo(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    const std::optional<std::string>& viaUserIdentifier() const { return _viaUserIdentifier; }
    const std::optional<std::string>& viaMeIdentifier() const { return _viaMeIdentifier; }
    bool isBlocking() const { return _isBlocking; }
    const rt::Value& chat() const { return _chat; }
    const std::optional<std::string>& email() const { return _email; }
    const std::optional<std::string>& phoneNumber() const { return _phoneNumber; }
    const std::optional<std::string>& facebookID() const { return _facebookID; }

    std::optional<std::string> _viaUserIdentifier;
    std::optional<std::string> _viaMeIdentifier;
    bool _isBlocking {false};
    rt::Value _chat {rt::Value::null()};
    std::optional<std::string> _email;
    std::optional<std::string> _phoneNumber;
    std::optional<std::string> _facebookID;
};

} // namespace brim
