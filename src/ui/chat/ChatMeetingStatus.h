#pragma once

#include "ui/chat/ChatElement.h"

namespace brimble {

class MeetingInfoMessage;

// The row telling how the two players met, with the meeting's time under the box when it has one.
class ChatMeetingStatus : public ChatElement {
public:
    static std::shared_ptr<ChatMeetingStatus> create(
        const std::shared_ptr<MeetingInfoMessage>& message, const std::string& opponentName);
    const rt::ClassInfo& classInfo() const override;

protected:
    ChatMeetingStatus(const std::shared_ptr<MeetingInfoMessage>& message, const std::string& opponentName);
    void build() override;
    virtual void createMessage();
};

} // namespace brimble
