#pragma once

#include "brimsdk/services/chat/BrimTextMessage.h"

#include <memory>
#include <string>

namespace brimble {

// A text message shown in the chat at once while its real send is under way.
class PendingConfirmationMessage : public brim::BrimTextMessage {
    RT_CLASS(PendingConfirmationMessage)
public:
    PendingConfirmationMessage();
    static std::shared_ptr<PendingConfirmationMessage> createForSending(
        const std::string& text, const rt::Value& appData = rt::Value::null());
};

} // namespace brimble
