#include "brimsdk/services/chat/BrimEventMessage.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimFacebookProfile.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/FacebookService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

namespace {

// Takes out the first occurrence of the prefix, wherever it stands.
std::string withoutFirst(std::string text, std::string_view prefix)
{
    auto at = text.find(prefix);
    if (at != std::string::npos)
        text.erase(at, prefix.size());
    return text;
}

} // namespace

RT_REFLECT(BrimEventMessage, "com.corvane.brimsdk.models::BrimEventMessage", BrimMessage)
{
    c.accessor("eventType", &BrimEventMessage::eventType);
    c.accessor("topic", &BrimEventMessage::topic);
}

BrimEventMessage::BrimEventMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_CHAT_EVENT);
}

std::shared_ptr<BrimEventMessage> BrimEventMessage::createForSending(
    const std::shared_ptr<BrimChat>& chat, const std::string& eventType)
{
    auto msg = std::make_shared<BrimEventMessage>();
    msg->_chat = chat;
    msg->setField("_data", rt::Value(eventType));
    msg->setDefaultsForSending();
    return msg;
}

std::vector<std::string> BrimEventMessage::usersNames()
{
    std::vector<std::string> names;
    rt::Value userIds = member("userIds");
    if (userIds.isArray()) {
        for (const auto& user : Brim::userService().getCachedUsers()) {
            bool named = false;
            for (const auto& id : userIds.asArray()->items)
                named = named || (!id.isNullish() && id.toString() == user->id());
            if (named && user->profile())
                names.push_back(user->profile()->displayName());
        }
    }
    rt::Value pending = member("pendingIdentifiers");
    if (pending.isArray()) {
        for (const auto& item : pending.asArray()->items) {
            std::string identifier = item.toString();
            if (!identifier.starts_with("facebookId_")) {
                names.push_back(withoutFirst(withoutFirst(identifier, "phoneNumber_"), "email_"));
                continue;
            }
            std::string facebookId = withoutFirst(identifier, "facebookId_");
            FacebookService& facebook = Brim::facebookService();
            if (auto profile = facebook.getCachedFacebookProfile(facebookId)) {
                names.push_back(profile->displayName());
                continue;
            }
            std::weak_ptr<BrimModel> weak = std::static_pointer_cast<BrimModel>(shared_from_this());
            facebook.getFacebookProfile(facebookId)->onSuccess([weak] {
                if (auto self = weak.lock())
                    self->dispatchUpdated();
            });
        }
    }
    return names;
}

} // namespace brim
