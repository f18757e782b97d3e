#pragma once

// Stand-in of the social network's screenshot upload until the device services build it: publish()
// is recorded and tests script the outcome with one of the four events.

#include "runtime/display/BitmapData.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class FacebookScreenshotUploader : public rt::EventDispatcher {
public:
    static constexpr std::string_view PUBLISH_SUCCESS_EVENT = "PUBLISH_SUCCESS_EVENT";
    static constexpr std::string_view PERMISSION_DENIED_ERROR_EVENT = "PERMISSION_DENIED_ERROR_EVENT";
    static constexpr std::string_view ALBUM_CREATION_ERROR_EVENT = "ALBUM_CREATION_ERROR_EVENT";
    static constexpr std::string_view PICTURE_UPLOAD_ERROR_EVENT = "PICTURE_UPLOAD_ERROR_EVENT";

    FacebookScreenshotUploader(std::shared_ptr<rt::BitmapData> shot, std::optional<std::string> tagList, std::string text = {})
        : screenshot(std::move(shot))
        , tags(std::move(tagList))
        , comment(std::move(text))
    {
        made().push_back(this);
    }
    ~FacebookScreenshotUploader() override { std::erase(made(), this); }

    void publish() { ++publishes; }

    // What a test scripts: the upload ends with this event.
    void finish(std::string_view type) { dispatchEvent(std::make_shared<rt::Event>(type)); }

    // The uploaders made and still alive, oldest first.
    static std::vector<FacebookScreenshotUploader*>& made()
    {
        static std::vector<FacebookScreenshotUploader*> list;
        return list;
    }

    std::shared_ptr<rt::BitmapData> screenshot;
    std::optional<std::string> tags;
    std::string comment;
    int publishes {0};
};

} // namespace brimble
