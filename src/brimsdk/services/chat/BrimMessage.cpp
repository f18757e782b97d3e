#include "brimsdk/services/chat/BrimMessage.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "runtime/loop/Loop.h"

namespace brim {

BrimMessage::BrimMessage(std::string identity)
    : BrimModel(std::move(identity))
{
}

void BrimMessage::setDefaultsForSending()
{
    // Nothing to name before the library is configured.
    bool configured = Brim::environment().has_value();
    auto me = configured ? Brim::me() : nullptr;
    _sender = me ? me->profile() : nullptr;
    _app = configured ? Brim::app() : nullptr;
    _sentAt = rt::now() / 1000.0;
    _status = std::string(MESSAGE_STATUS_CREATED);
}

RT_REFLECT(BrimMessage, "com.corvane.brimsdk.models::BrimMessage", BrimModel)
{
    RT_FIELD(_type).internal();
    RT_FIELD(_appData).internal();
    RT_FIELD(_sentAt).internal();
    RT_FIELD(_sender).internal();
    RT_FIELD(_app).internal();
    RT_FIELD(_chat).internal();
    RT_FIELD(_status).internal();
}

} // namespace brim
