/*
 * Builds videos for upload and reads their preview back. The factory fills two places: the
 * content, which the getters read, and the send data, which describes the file and its preview
 * picture. The preview getters share one pattern, in which a missing preview and a preview lacking
 * the key can give different results.
 */
#include "brimsdk/services/chat/BrimVideoMessage.h"

#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimVideoMessage, "com.corvane.brimsdk.models::BrimVideoMessage", BrimDataMessage)
{
    c.accessor("previewWidth", &BrimVideoMessage::previewWidth);
    c.accessor("previewHeight", &BrimVideoMessage::previewHeight);
    c.accessor("previewURL", &BrimVideoMessage::previewURL);
    c.accessor("isYoutube", &BrimVideoMessage::isYoutube);
    c.accessor("previewLocalURL", &BrimVideoMessage::previewLocalURL);
}

BrimVideoMessage::BrimVideoMessage(std::string identity)
    : BrimDataMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_VIDEO);
}

std::shared_ptr<BrimVideoMessage> BrimVideoMessage::createForSending(const std::shared_ptr<BrimChat>& chat,
    int previewWidth, int previewHeight, const std::string& localURL, const std::string& previewLocalURL)
{
    auto msg = std::make_shared<BrimVideoMessage>();
    msg->_chat = chat;
    // Each call makes a new object, so the content's preview and the send data's previewMeta do
    // not share one.
    auto size = [&] { return rt::Value::object({{"width", previewWidth}, {"height", previewHeight}}); };
    msg->setMessageData(rt::Value::object({{"preview", size()}}));
    msg->_localURL = localURL;
    msg->_previewLocalURL = previewLocalURL;
    msg->_progress = 0;
    msg->_sendData = rt::Value::object({{"contentType", "video/mp4"}, {"contentMeta", rt::Value::null()},
        {"previewType", "image/jpg"}, {"previewMeta", size()}});
    msg->setDefaultsForSending();
    return msg;
}

double BrimVideoMessage::previewWidth() const
{
    rt::Value preview = member("preview");
    // No preview gives 0, but a preview without a width gives not-a-number, as does one that is no
    // object.
    return preview.isNullish() ? 0 : numberOf(preview.isReferenceType() ? preview.get("width") : rt::Value());
}

double BrimVideoMessage::previewHeight() const
{
    rt::Value preview = member("preview");
    return preview.isNullish() ? 0 : numberOf(preview.isReferenceType() ? preview.get("height") : rt::Value());
}

std::optional<std::string> BrimVideoMessage::previewURL() const
{
    rt::Value preview = member("preview");
    // Here both cases end as null, since textOf turns undefined into null.
    return preview.isNullish() ? std::nullopt : textOf(preview.isReferenceType() ? preview.get("url") : rt::Value());
}

bool BrimVideoMessage::isYoutube() const
{
    rt::Value flag = member("isYoutube");
    // The kind is checked first, so a boolean true is not converted to text and counts as false.
    return flag.isString() && flag.asString() == "true";
}

} // namespace brim
