#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/services/realtime/IRealTime.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {

class BrimProfile;
class BrimUser;

// Where user objects of platform replies become BrimUser and BrimProfile models, and the fetch of
// users by id. The signed-in player's own user object goes to the account service. Built by the
// facade; registers its user processing with the real-time service for "user".
class UserService : public IRealTime {
public:
    using UserList = std::vector<std::shared_ptr<BrimUser>>;

    UserService();

    const ModelSignalPtr addedUser;
    const ModelSignalPtr updatedUser;
    const ModelSignalPtr removedUser;
    const ModelSignalPtr changedUser;
    const std::shared_ptr<brimble::Signal<std::shared_ptr<BrimUser>>> updateContactState;

    // "userId", else "id" (copied into "userId"); null without one. The signed-in player's id gives
    // the BrimMe of the account service.
    std::shared_ptr<BrimUser> processUserData(const rt::Value& userData, bool dispatch = false);
    // processUserData(not dispatched) of a record that names the user alone ({"userId": userId}),
    // as a contact names its user, without making the record.
    std::shared_ptr<BrimUser> processUserOfId(const rt::Value& userId);
    std::shared_ptr<BrimProfile> processProfileData(const rt::Value& profData);
    // processProfileData of a record that names the user alone ({"userId": userId}), as a
    // message names its sender, without making the record.
    std::shared_ptr<BrimProfile> processProfileOfUser(const rt::Value& userId);

    // Ids holding "pending_" fail with "Temp User" and an empty id with "INVALID_USER_ID", both
    // without a request; the signed-in player's id is the account service's getMe.
    brimble::FuturePtr<std::shared_ptr<BrimUser>> getUser(const std::string& userID, bool getCustomData = false);
    // Every id goes to the server in one request; the value lists the users of the reply.
    brimble::FuturePtr<UserList> getUsers(const rt::Value& userIds, bool getCustomData = false);
    std::shared_ptr<BrimUser> getCachedUserById(const std::string& id) const;
    UserList getCachedUsers() const;

    // The id rule of user and me objects: "userId", else "id" copied into "userId"; none without
    // either (or for anything but an object).
    static std::optional<std::string> userIdOf(const rt::Value& data);

    // "/user/" + the id as one path segment + the action; the id is percent-encoded, so that no
    // id can name another path.
    static std::string userPath(const std::string& userId, const std::string& action);
};

} // namespace brim
