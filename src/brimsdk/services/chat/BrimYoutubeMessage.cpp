/*
 * Builds messages for videos on the site and reads the id and thumbnail from the several keys that
 * content may use. Both getters take the first key present.
 */
#include "brimsdk/services/chat/BrimYoutubeMessage.h"

#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimYoutubeMessage, "com.corvane.brimsdk.models::BrimYoutubeMessage", BrimMessage)
{
    c.accessor("videoId", &BrimYoutubeMessage::videoId);
    c.accessor("thumbURL", &BrimYoutubeMessage::thumbURL);
}

BrimYoutubeMessage::BrimYoutubeMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
    // The same type as BrimVideoMessage, so the type text alone does not tell the two classes
    // apart.
    _type = std::string(MESSAGE_TYPE_VIDEO);
}

std::shared_ptr<BrimYoutubeMessage> BrimYoutubeMessage::createForSending(
    const std::shared_ptr<BrimChat>& chat, const std::string& id, const std::string& preview)
{
    auto msg = std::make_shared<BrimYoutubeMessage>();
    msg->_chat = chat;
    msg->setField("_data",
        rt::Value::object({{"pid", rt::Value(id)}, {"preview", rt::Value::object({{"url", rt::Value(preview)}})},
            {"provider", "youtube"}}));
    msg->setDefaultsForSending();
    return msg;
}

std::optional<std::string> BrimYoutubeMessage::videoId() const
{
    for (std::string_view key : {"id", "url", "pid"}) {
        rt::Value v = ownMember(key);
        // Presence decides, not value: a null "id" beside a "pid" of "p1" ends the search and
        // gives null.
        if (!v.isUndefined())
            return textOf(v);
    }
    return std::nullopt;
}

std::optional<std::string> BrimYoutubeMessage::thumbURL() const
{
    rt::Value thumb = ownMember("thumbUrl");
    // Likewise, a null "thumbUrl" hides the preview's url.
    if (!thumb.isUndefined())
        return textOf(thumb);
    rt::Value preview = ownMember("preview");
    if (!preview.isUndefined())
        return textOf(preview.isReferenceType() ? preview.get("url") : rt::Value());
    return std::nullopt;
}

} // namespace brim
