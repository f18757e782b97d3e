#include "brimsdk/services/chat/BrimImageMessage.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IGoogleCloudStorageUpload.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "runtime/geom/Point.h"
#include "runtime/json/JSON.h"

namespace brim {

RT_REFLECT(BrimImageMessage, "com.corvane.brimsdk.models::BrimImageMessage", BrimDataMessage)
{
    c.accessor("width", &BrimImageMessage::width);
    c.accessor("height", &BrimImageMessage::height);
    c.accessor("provider", &BrimImageMessage::provider);
}

BrimImageMessage::BrimImageMessage(std::string identity)
    : BrimDataMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_IMAGE);
}

std::shared_ptr<BrimImageMessage> BrimImageMessage::createForSending(const std::shared_ptr<BrimChat>& chat,
    const std::string& localURL, int w, int h, const std::optional<std::string>& provider)
{
    auto msg = std::make_shared<BrimImageMessage>();
    msg->_chat = chat;
    double width = w;
    double height = h;
    if (const auto& uploader = Brim::anes().googleCloudStorageUploadManager()) {
        rt::Point fitted = uploader->getImageSize(maxWidth, maxHeight, w, h);
        width = fitted.x;
        height = fitted.y;
    }
    rt::Value content = rt::Value::object({{"width", width}, {"height", height}});
    if (provider && !provider->empty())
        content.set("provider", rt::Value(*provider));
    msg->setMessageData(content);
    msg->_localURL = localURL;
    msg->_progress = 0;
    msg->_sendData
        = rt::Value::object({{"contentType", "image/jpg"}, {"contentMeta", rt::Value(rt::JSON::stringify(content))},
            {"previewType", rt::Value::null()}, {"previewMeta", rt::Value::null()}});
    msg->setDefaultsForSending();
    return msg;
}

} // namespace brim
