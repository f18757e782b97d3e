#pragma once

// The error a power-up spent with none left raises; the caller offers more power-ups.

#include "runtime/values/Error.h"

#include <string>
#include <string_view>

namespace brimble {

class PowerUpError : public rt::Error {
public:
    static constexpr std::string_view NOT_ENOUGH_POWER_UP = "notEnoughPowerUp";

    explicit PowerUpError(const std::string& message = "", int id = 0)
        : rt::Error(message, id, "PowerUpError")
    {
    }
};

} // namespace brimble
