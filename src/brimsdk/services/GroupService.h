#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>

namespace brim {

class BrimGroup;

// Reached through Brim; only one instance exists.
class GroupService {
public:
    static GroupService& instance();
    // Throws "GroupService should only be accessed via Brim.groupService" when the instance exists already.
    GroupService();
    GroupService(const GroupService&) = delete;
    GroupService& operator=(const GroupService&) = delete;

    // The group of a group object ("groupId", else "id"), created or updated; null without an id.
    std::shared_ptr<BrimGroup> processGroupData(const rt::Value& groupData, bool dispatch = false);
    // Removes the store's group of that id, when there is one.
    void deleteGroup(const std::string& id);

    static void resetForTesting();
};

} // namespace brim
