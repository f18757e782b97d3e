#include "brimsdk/services/chat/BrimTextMessage.h"

namespace brim {

BrimTextMessage::BrimTextMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_TEXT);
}

RT_REFLECT(BrimTextMessage, "com.corvane.brimsdk.models::BrimTextMessage", BrimMessage)
{
    RT_FIELD(_content).internal();
}

} // namespace brim
