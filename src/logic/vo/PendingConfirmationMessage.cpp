/*
 * Builds a text message locally with its text, its sending defaults and its app data set, and the
 * current platform user's profile as the sender.
 */
#include "logic/vo/PendingConfirmationMessage.h"

#include "logic/PlatformUser.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

PendingConfirmationMessage::PendingConfirmationMessage()
    : BrimTextMessage("")
{
}

std::shared_ptr<PendingConfirmationMessage> PendingConfirmationMessage::createForSending(
    const std::string& text, const rt::Value& appData)
{
    auto message = std::make_shared<PendingConfirmationMessage>();
    message->setField("_data", rt::Value(text));
    message->setDefaultsForSending();
    message->_appData = appData;
    auto me = platformMe();
    // The sender stays null while there is no platform user, so whoever shows the message must
    // allow for that.
    message->_sender = me ? me->profile() : nullptr;
    return message;
}

RT_REFLECT(
    PendingConfirmationMessage, "com.corvane.brimble.logic.vo::PendingConfirmationMessage", brim::BrimTextMessage)
{
}

} // namespace brimble
