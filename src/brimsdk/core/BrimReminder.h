#pragma once

#include "brimsdk/core/BrimModel.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace brim {

// An e-mail address or phone number added to the account and not confirmed yet; its id is the
// address or number itself.
class BrimReminder : public BrimModel {
    RT_CLASS(BrimReminder)
public:
    static constexpr std::string_view TYPE_EMAIL = "email";
    static constexpr std::string_view TYPE_PHONE = "phoneNumber";

    explicit BrimReminder(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    const std::optional<std::string>& type() const { return _type; }
    const std::optional<std::string>& content() const { return _content; }
    double deadline() const { return _deadline; }
    const std::optional<std::string>& error() const { return _error; }

    std::optional<std::string> _type;
    std::optional<std::string> _content;
    double _deadline {std::numeric_limits<double>::infinity()};
    std::optional<std::string> _error;
};

} // namespace brim
