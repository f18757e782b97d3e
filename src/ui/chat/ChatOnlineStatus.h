#pragma once

#include "ui/chat/ChatElement.h"

namespace brimble {

// The row telling that the opponent is online now: a centred sentence in the light-blue box with
// the online marker before it.
class ChatOnlineStatus : public ChatElement {
public:
    static std::shared_ptr<ChatOnlineStatus> create(const std::string& opponentName);
    const rt::ClassInfo& classInfo() const override;

    const std::shared_ptr<rt::DisplayObject>& marker() const { return _marker; }

protected:
    explicit ChatOnlineStatus(const std::string& opponentName);
    void build() override;
    virtual void createMessage();

    std::shared_ptr<rt::DisplayObject> _marker;
};

} // namespace brimble
