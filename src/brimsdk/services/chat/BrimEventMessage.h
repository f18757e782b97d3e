#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

#include <vector>

namespace brim {

// Something that happened in a chat: a member joined or left, the topic changed, a request was
// accepted.
class BrimEventMessage : public BrimMessage {
    RT_CLASS(BrimEventMessage)
public:
    static constexpr std::string_view EVENT_TYPE_LEAVE_GROUP = "LEAVE_GROUP";
    static constexpr std::string_view EVENT_TYPE_JOIN_GROUP = "JOIN_GROUP";
    static constexpr std::string_view EVENT_TYPE_UPDATE_GROUP_TOPIC = "UPDATE_GROUP_TOPIC";
    static constexpr std::string_view EVENT_TYPE_ACCEPT_REQUEST = "ACCEPT_REQUEST";

    explicit BrimEventMessage(std::string identity = "");

    static std::shared_ptr<BrimEventMessage> createForSending(
        const std::shared_ptr<BrimChat>& chat, const std::string& eventType);

    std::optional<std::string> eventType() const { return textOf(member("type")); }
    std::optional<std::string> topic() const { return textOf(member("topic")); }
    // The names of the users and invited people the event names, built anew on every read. A
    // social-network name not cached yet is asked for; the message announces `updated` once it
    // is there.
    std::vector<std::string> usersNames();

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimEventMessage>(); }
};

} // namespace brim
