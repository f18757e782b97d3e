#pragma once

#include "brimsdk/services/chat/BrimDataMessage.h"

namespace brim {

// A video file with its preview picture.
class BrimVideoMessage : public BrimDataMessage {
    RT_CLASS(BrimVideoMessage)
public:
    // The duration limit handed to the uploader; -1: none.
    static inline int maxDuration = -1;

    explicit BrimVideoMessage(std::string identity = "");

    static std::shared_ptr<BrimVideoMessage> createForSending(const std::shared_ptr<BrimChat>& chat, int previewWidth,
        int previewHeight, const std::string& localURL, const std::string& previewLocalURL);

    double previewWidth() const;
    double previewHeight() const;
    std::optional<std::string> previewURL() const;
    // Only the text "true" counts.
    bool isYoutube() const;

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimVideoMessage>(); }
};

} // namespace brim
