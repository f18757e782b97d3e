#pragma once

#include "brimsdk/services/chat/BrimDataMessage.h"

namespace brim {

// A picture: its size, its provider when one is named, and its address once uploaded.
class BrimImageMessage : public BrimDataMessage {
    RT_CLASS(BrimImageMessage)
public:
    // The size limits handed to the uploader; -1: none.
    static inline int maxWidth = -1;
    static inline int maxHeight = -1;

    explicit BrimImageMessage(std::string identity = "");

    // Without an uploader to fit the size, the picture keeps its own size.
    static std::shared_ptr<BrimImageMessage> createForSending(const std::shared_ptr<BrimChat>& chat,
        const std::string& localURL, int w, int h, const std::optional<std::string>& provider = std::nullopt);

    double width() const { return numberOf(member("width")); }
    double height() const { return numberOf(member("height")); }
    std::optional<std::string> provider() const { return textOf(ownMember("provider")); }

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimImageMessage>(); }
};

} // namespace brim
