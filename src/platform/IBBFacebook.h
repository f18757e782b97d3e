#pragma once

#include "brimsdk/anes/IFacebook.h"
#include "runtime/values/Value.h"

#include <string>

namespace brimble {

// The game's social-network service: the platform library's interface plus the invitation dialog
// that pre-selects friends by filter.
class IBBFacebook : public brim::IFacebook {
public:
    // Opens the invitation dialog with `message` for the friends the filters select; `callback`
    // receives what the dialog answers.
    virtual void inviteFriendsWithFilters(const std::string& message, const rt::Value& filters,
        Callback callback = nullptr, const rt::Value& data = rt::Value::null())
        = 0;
};

} // namespace brimble
