#pragma once

#include "runtime/loop/Event.h"

#include <string>
#include <vector>

namespace brimble {

// A graph request failed for lack of these permissions; the request itself gets an error answer.
class FacebookPermissionEvent : public rt::Event {
public:
    static constexpr std::string_view PERMISSION_NEEDED
        = "com.corvane.ane.AirFacebook.FacebookPermissionEvent.PERMISSION_NEEDED";

    FacebookPermissionEvent(std::string_view type, std::vector<std::string> permissions)
        : rt::Event(type, false, false)
        , _permissions(std::move(permissions))
    {
    }

    const std::vector<std::string>& permissions() const { return _permissions; }

    std::shared_ptr<rt::Event> clone() const override
    {
        return std::make_shared<FacebookPermissionEvent>(type(), _permissions);
    }
    std::string toString() const override { return formatToString("FacebookPermissionEvent"); }

private:
    std::vector<std::string> _permissions;
};

} // namespace brimble
