/*
 * Keeps the state that chat messages share and the helpers through which the subclasses read their
 * content. A factory sets the chat and the content, then calls setDefaultsForSending for the
 * remaining fields. The getters go through member or ownMember and then textOf or numberOf, so
 * content of another shape reads as missing.
 */
#include "brimsdk/services/chat/BrimMessage.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"

#include <cmath>

namespace brim {

RT_REFLECT(BrimMessage, "com.corvane.brimsdk.models::BrimMessage", BrimModel)
{
    RT_FIELD(_type).internal();
    RT_FIELD(_appData).internal();
    RT_FIELD(_sentAt).internal();
    RT_FIELD(_sentAtStr).internal();
    RT_FIELD(_sender).internal();
    RT_FIELD(_app).internal();
    RT_FIELD(_chat).internal();
    RT_FIELD(_status).internal();
    RT_FIELD(_forwarding).internal();
    RT_FIELD(prevMsgState);
    c.accessor("chat", &BrimMessage::chat);
    c.accessor("status", &BrimMessage::status);
    c.accessor("app", &BrimMessage::app);
    c.accessor("sender", &BrimMessage::sender);
    c.accessor("sentAt", &BrimMessage::sentAt);
    c.accessor("type", &BrimMessage::type);
    c.accessor("appData", &BrimMessage::appData);
    c.accessor("sentAtString", &BrimMessage::sentAtString, &BrimMessage::setSentAtString).internal();
}

BrimMessage::BrimMessage(std::string identity)
    : BrimModel(std::move(identity))
{
}

void BrimMessage::setSentAtString(const std::optional<std::string>& value)
{
    _sentAtStr = value;
    // A null text gives not-a-number here, not the -1 a new message starts with.
    _sentAt = value ? rt::stringToNumber(*value) : std::nan("");
}

void BrimMessage::setDefaultsForSending()
{
    _app = Brim::app();
    auto me = Brim::me();
    // The sender stays null while nobody is signed in.
    _sender = me ? me->profile() : nullptr;
    _status = std::string(MESSAGE_STATUS_CREATED);
    // The clock runs in milliseconds and sent times are in seconds, so 1500 is stored as 1.5, as
    // text and as number.
    setSentAtString(rt::numberToString(rt::now() / 1000));
}

std::set<std::string> BrimMessage::doNotParse() const
{
    // Extends the base set, so an override in a subclass must start from this one to keep its
    // keys.
    auto keys = BrimModel::doNotParse();
    keys.insert("_forwarding");
    return keys;
}

std::shared_ptr<BrimMessage> BrimMessage::createEmpty() const
{
    return std::make_shared<BrimMessage>();
}

std::optional<std::string> BrimMessage::textOf(const rt::Value& value)
{
    if (value.isNullish())
        return std::nullopt;
    return value.toString();
}

double BrimMessage::numberOf(const rt::Value& value)
{
    // Unlike in textOf, a null is not treated as missing: it goes on to toNumber.
    if (value.isUndefined())
        return std::nan("");
    return value.toNumber();
}

rt::Value BrimMessage::ownMember(std::string_view key) const
{
    const rt::Value& content = data();
    // Content may be plain text, as in a text message, so its kind is checked before its keys.
    if (!content.isReferenceType() || !content.hasOwn(key))
        return rt::Value();
    return content.get(key);
}

rt::Value BrimMessage::member(std::string_view key) const
{
    const rt::Value& content = data();
    return content.isReferenceType() ? content.get(key) : rt::Value();
}

} // namespace brim
