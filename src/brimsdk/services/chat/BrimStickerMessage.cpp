/*
 * Builds stickers for sending under the same three content keys, "id", "width" and "height", that
 * the header's getters read, so a change of key must be made in both places.
 */
#include "brimsdk/services/chat/BrimStickerMessage.h"

#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimStickerMessage, "com.corvane.brimsdk.models::BrimStickerMessage", BrimMessage)
{
    c.accessor("stickerID", &BrimStickerMessage::stickerID);
    c.accessor("stickerWidth", &BrimStickerMessage::stickerWidth);
    c.accessor("stickerHeight", &BrimStickerMessage::stickerHeight);
}

BrimStickerMessage::BrimStickerMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
    // Set in the constructor, so copies started by createEmpty carry the type too.
    _type = std::string(MESSAGE_TYPE_STICKER);
}

std::shared_ptr<BrimStickerMessage> BrimStickerMessage::createForSending(
    const std::shared_ptr<BrimChat>& chat, const std::string& stickerID, double stickerWidth, double stickerHeight)
{
    auto msg = std::make_shared<BrimStickerMessage>();
    msg->_chat = chat;
    // The id is stored as text, the sizes as numbers.
    msg->setField(
        "_data", rt::Value::object({{"id", rt::Value(stickerID)}, {"width", stickerWidth}, {"height", stickerHeight}}));
    msg->setDefaultsForSending();
    return msg;
}

} // namespace brim
