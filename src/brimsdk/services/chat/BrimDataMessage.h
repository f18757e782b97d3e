#pragma once

#include "async/Signal.h"
#include "brimsdk/services/chat/BrimMessage.h"

namespace brim {

// A message whose content is a file uploaded while it is sent (image, video, audio). A message
// read from the platform has nothing to upload: its progress is 1.
class BrimDataMessage : public BrimMessage {
    RT_CLASS(BrimDataMessage)
public:
    explicit BrimDataMessage(std::string identity = "");

    double progress() const { return _progress; }
    const std::optional<std::string>& localURL() const { return _localURL; }
    const std::optional<std::string>& previewLocalURL() const { return _previewLocalURL; }
    // The content's "url"; null without content.
    std::optional<std::string> url() const;
    // What the upload request sends: "contentType", "contentMeta", "previewType", "previewMeta".
    const rt::Value& sendData() const { return _sendData; }

    void setMessageData(const rt::Value& data);
    void updateUploadProgress(double progress);

    std::set<std::string> doNotParse() const override;

    const std::shared_ptr<brimble::Signal<double>> uploadProgress {std::make_shared<brimble::Signal<double>>()};

    std::optional<std::string> _localURL;
    std::optional<std::string> _previewLocalURL;
    rt::Value _sendData {rt::Value::null()};
    double _progress {1};
};

} // namespace brim
