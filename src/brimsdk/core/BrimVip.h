#pragma once

#include "brimsdk/core/BrimModel.h"

#include <optional>
#include <string>

namespace brim {

// The signed-in player's VIP state as the server gives it, keyed by the player's id.
class BrimVip : public BrimModel {
    RT_CLASS(BrimVip)
public:
    explicit BrimVip(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    bool isActive() const { return _isActive; }
    const std::optional<std::string>& endDate() const { return _endDate; }

    bool _isActive {false};
    std::optional<std::string> _endDate;
};

} // namespace brim
