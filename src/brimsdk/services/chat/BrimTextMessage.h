#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

namespace brim {

// A message whose content is its text.
class BrimTextMessage : public BrimMessage {
    RT_CLASS(BrimTextMessage)
public:
    explicit BrimTextMessage(std::string identity = "");

    static std::shared_ptr<BrimTextMessage> createForSending(
        const std::shared_ptr<BrimChat>& chat, const std::string& text);

    // "null" for a message without content.
    std::string text() const;

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimTextMessage>(); }
};

} // namespace brim
