#pragma once

#include "brimsdk/core/BrimModel.h"

#include <optional>
#include <string>

namespace brim {

// The signed-in user's account: for now only the platform session token.
class BrimAccount : public BrimModel {
    RT_CLASS(BrimAccount)
public:
    explicit BrimAccount(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    const std::optional<std::string>& authToken() const { return _authToken; }
    void setAuthToken(const std::optional<std::string>& value) { _authToken = value; }

    std::optional<std::string> _authToken;
};

} // namespace brim
