#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

#include <memory>

namespace brimble {

// The display-only chat line telling that the opponent is online.
class OpponentOnlineMessage : public brim::BrimMessage {
    RT_CLASS(OpponentOnlineMessage)
public:
    OpponentOnlineMessage();
    static std::shared_ptr<OpponentOnlineMessage> createForDisplaying()
    {
        return std::make_shared<OpponentOnlineMessage>();
    }
};

} // namespace brimble
