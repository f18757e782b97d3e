#include "brimsdk/services/chat/BrimDataMessage.h"

namespace brim {

RT_REFLECT(BrimDataMessage, "com.corvane.brimsdk.models::BrimDataMessage", BrimMessage)
{
    RT_FIELD(_localURL).internal();
    RT_FIELD(_previewLocalURL).internal();
    RT_FIELD(_sendData).internal();
    RT_FIELD(_progress).internal();
    c.accessor("progress", &BrimDataMessage::progress);
    c.accessor("localURL", &BrimDataMessage::localURL);
    c.accessor("url", &BrimDataMessage::url);
}

BrimDataMessage::BrimDataMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
}

std::optional<std::string> BrimDataMessage::url() const
{
    if (data().isNullish())
        return std::nullopt;
    return textOf(member("url"));
}

void BrimDataMessage::setMessageData(const rt::Value& data)
{
    setField("_data", data);
}

void BrimDataMessage::updateUploadProgress(double progress)
{
    _progress = progress;
    uploadProgress->dispatch(progress);
}

std::set<std::string> BrimDataMessage::doNotParse() const
{
    auto keys = BrimMessage::doNotParse();
    keys.insert({"_sendData", "_previewLocalURL", "_localURL", "_progress"});
    return keys;
}

} // namespace brim
