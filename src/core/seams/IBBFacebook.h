#pragma once

#include "brimsdk/anes/IFacebook.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

// The game's social-network service: the platform library's interface plus the invitation dialog
// that pre-selects friends by filter, the request dialog and the install's deferred app link.
class IBBFacebook : public brim::IFacebook {
public:
    // Opens the invitation dialog with `message` for the friends the filters select; `callback`
    // receives what the dialog answers.
    virtual void inviteFriendsWithFilters(const std::string& message, const rt::Value& filters,
        Callback callback = nullptr, const rt::Value& data = rt::Value::null())
        = 0;

    // Opens the request dialog with `message` for the friends of `friendsArray`, with the request's
    // action type and object id when given; nothing (and no callback) without a friend.
    virtual void sendFrictionlessRequest(const std::string& message, const std::optional<std::string>& actionType,
        const std::optional<std::string>& objectId, const rt::Value& friendsArray, Callback callback = nullptr)
    {
        (void)message;
        (void)actionType;
        (void)objectId;
        (void)friendsArray;
        (void)callback;
    }

    // Asks the social network for the link this install was made from; the app opens it when it
    // is one of its own.
    virtual void openDeferredAppLink() { }
};

} // namespace brimble
