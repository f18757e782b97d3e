#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

namespace brim {

// A video of the video site, named by its id.
class BrimYoutubeMessage : public BrimMessage {
    RT_CLASS(BrimYoutubeMessage)
public:
    explicit BrimYoutubeMessage(std::string identity = "");

    static std::shared_ptr<BrimYoutubeMessage> createForSending(
        const std::shared_ptr<BrimChat>& chat, const std::string& id, const std::string& preview);

    // The first own member among "id", "url" and "pid".
    std::optional<std::string> videoId() const;
    std::optional<std::string> thumbURL() const;

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimYoutubeMessage>(); }
};

} // namespace brim
