#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class GroupService {
public:
    static GroupService& instance();
    // Throws "GroupService should only be accessed via Brim.groupService" when the instance exists already.
    GroupService();
    GroupService(const GroupService&) = delete;
    GroupService& operator=(const GroupService&) = delete;

    static void resetForTesting();
};

} // namespace brim
