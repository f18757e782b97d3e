#pragma once

#include "brimsdk/services/chat/BrimDataMessage.h"

namespace brim {

// A sound recording with its length in milliseconds.
class BrimAudioMessage : public BrimDataMessage {
    RT_CLASS(BrimAudioMessage)
public:
    explicit BrimAudioMessage(std::string identity = "");

    static std::shared_ptr<BrimAudioMessage> createForSending(
        const std::shared_ptr<BrimChat>& chat, const std::string& localURL, int length);

    int lengthMS() const;

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimAudioMessage>(); }
};

} // namespace brim
