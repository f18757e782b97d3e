#pragma once

#include "brimsdk/services/connection/BrimConnection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brim {

class BrimUser;

// A group chat: its topic, the members with platform accounts, the identifiers of invited people
// without one, and what the signed-in player may change.
class BrimGroup : public BrimConnection {
    RT_CLASS(BrimGroup)
public:
    explicit BrimGroup(std::string identity = "");

    const std::optional<std::string>& topic() const { return _topic; }
    bool isPublic() const { return _isPublic; }
    const std::optional<std::string>& pictureUrl() const { return _pictureUrl; }
    std::size_t memberCount() const { return users().size() + pendingIdentifiers().size(); }
    // Copies, in their stored order.
    std::vector<std::shared_ptr<BrimUser>> users() const;
    std::vector<std::string> pendingIdentifiers() const;
    std::int32_t nbSenders() const { return _nbSenders; }
    bool canAddMembers() const { return _canAddMembers; }
    bool canSetNotifSetting() const { return _canSetNotifSetting; }
    bool canEditTopic() const { return _canEditTopic; }

    std::optional<std::string> _topic;
    std::shared_ptr<rt::Array> _users;
    std::shared_ptr<rt::Array> _pendingIdentifiers;
    bool _canAddMembers {false};
    bool _canSetNotifSetting {false};
    bool _canEditTopic {false};
    bool _isPublic {false};
    std::optional<std::string> _pictureUrl;
    std::int32_t _nbSenders {0};
};

} // namespace brim
