#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {

class BrimGroup;
class BrimUser;

// The player's groups: turns group data of the platform into groups with their members,
// invitations, rights and chat; lists, creates, joins others to, leaves and renames groups.
// Reached through Brim; only one instance exists.
class GroupService final {
public:
    using GroupPtr = std::shared_ptr<BrimGroup>;
    using UserPtr = std::shared_ptr<BrimUser>;
    using GroupList = std::vector<GroupPtr>;
    using UserList = std::vector<UserPtr>;

    static GroupService& instance();
    // Throws "GroupService should only be accessed via Brim.groupService" when the instance exists already.
    GroupService();
    GroupService(const GroupService&) = delete;
    GroupService& operator=(const GroupService&) = delete;

    // The store's signals for groups.
    const ModelSignalPtr addedGroup;
    const ModelSignalPtr updatedGroup;
    const ModelSignalPtr removedGroup;
    const ModelSignalPtr changedGroup;
    // Queued on the library's signal queue when a group's topic changes.
    const std::shared_ptr<brimble::Signal<GroupPtr>> groupTopicChanged {std::make_shared<brimble::Signal<GroupPtr>>()};

    // The group of a group object ("groupId"), created or updated; null without an id.
    GroupPtr processGroupData(const rt::Value& groupData, bool dispatch = false);
    // Removes the store's group of that id with its chat and games, when there is one.
    void deleteGroup(const std::string& id);

    brimble::FuturePtr<GroupList> getGroups();
    GroupList getCachedGroups() const;
    GroupPtr getCachedGroupById(const std::string& id) const;
    // Groups whose members hold every given user.
    GroupList getCachedGroupsWithUsers(const UserList& users) const;
    // The first group whose members are exactly as many as the given users and hold each of them.
    GroupPtr getCachedGroupWithUsers(const UserList& users) const;

    brimble::FuturePtr<GroupPtr> createGroup(const UserList& users = {}, const std::vector<std::string>& ids = {},
        const std::optional<std::string>& topic = std::nullopt);
    brimble::FuturePtr<GroupPtr> inviteUsersAndIdsToGroup(
        const GroupPtr& group, const UserList& users = {}, const std::vector<std::string>& ids = {});
    brimble::FuturePtr<rt::Value> leaveGroup(const GroupPtr& group);
    brimble::FuturePtr<GroupPtr> updateTopicForGroup(const GroupPtr& group, const std::string& topic);

    // "/group/" + the id as one encoded segment + "/" + action; none for an empty id.
    static std::optional<std::string> groupPath(const std::string& id, const std::string& action);

    static void resetForTesting();

private:
    void queueTopicChanged(const GroupPtr& group);
};

} // namespace brim
