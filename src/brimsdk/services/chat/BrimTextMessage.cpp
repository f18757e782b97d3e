/*
 * Builds text messages and reads them back, with the whole content being the text itself and not
 * an object with keys.
 */
#include "brimsdk/services/chat/BrimTextMessage.h"

#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimTextMessage, "com.corvane.brimsdk.models::BrimTextMessage", BrimMessage)
{
    c.accessor("text", &BrimTextMessage::text);
}

BrimTextMessage::BrimTextMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_TEXT);
}

std::shared_ptr<BrimTextMessage> BrimTextMessage::createForSending(
    const std::shared_ptr<BrimChat>& chat, const std::string& text)
{
    auto msg = std::make_shared<BrimTextMessage>();
    msg->_chat = chat;
    msg->setField("_data", rt::Value(text));
    msg->setDefaultsForSending();
    return msg;
}

std::string BrimTextMessage::text() const
{
    // Undefined and null content both give the word "null", so a caller cannot tell them from a
    // message that says "null".
    return data().isNullish() ? std::string("null") : data().toString();
}

} // namespace brim
