/*
 * Declares the sticker message, whose getters read the content afresh on each call and keep no
 * copy.
 */
#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

namespace brim {

// A sticker: its id and size.
class BrimStickerMessage : public BrimMessage {
    RT_CLASS(BrimStickerMessage)
public:
    explicit BrimStickerMessage(std::string identity = "");

    static std::shared_ptr<BrimStickerMessage> createForSending(
        const std::shared_ptr<BrimChat>& chat, const std::string& stickerID, double stickerWidth, double stickerHeight);

    // A numeric id also comes back as text: 7 reads as "7".
    std::optional<std::string> stickerID() const { return textOf(member("id")); }
    // Not-a-number when the content has no width, so check before calculating with it.
    double stickerWidth() const { return numberOf(member("width")); }
    double stickerHeight() const { return numberOf(member("height")); }

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimStickerMessage>(); }
};

} // namespace brim
