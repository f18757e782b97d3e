#include "brimsdk/services/chat/BrimAudioMessage.h"

#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimAudioMessage, "com.corvane.brimsdk.models::BrimAudioMessage", BrimDataMessage)
{
    c.accessor("lengthMS", &BrimAudioMessage::lengthMS);
}

BrimAudioMessage::BrimAudioMessage(std::string identity)
    : BrimDataMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_AUDIO);
}

std::shared_ptr<BrimAudioMessage> BrimAudioMessage::createForSending(
    const std::shared_ptr<BrimChat>& chat, const std::string& localURL, int length)
{
    auto msg = std::make_shared<BrimAudioMessage>();
    msg->_chat = chat;
    msg->setMessageData(rt::Value::object({{"lengthMS", length}}));
    msg->_localURL = localURL;
    msg->_progress = 0;
    msg->_sendData
        = rt::Value::object({{"contentType", "audio/wav"}, {"contentMeta", rt::Value::object({{"lengthMS", length}})},
            {"previewType", rt::Value::null()}, {"previewMeta", rt::Value::null()}});
    msg->setDefaultsForSending();
    return msg;
}

int BrimAudioMessage::lengthMS() const
{
    rt::Value length = ownMember("lengthMS");
    return length.isUndefined() ? 0 : length.toInt32();
}

} // namespace brim
