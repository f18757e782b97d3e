#pragma once

#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Bitmap;
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

class FacebookScreenshotUploader;
class ScreenshotData;
struct ScreenRegistry;

// The page on which the player shares a screenshot to a photo album of their social-network
// account, with an optional comment, and sees how the upload ended.
class ScreenshotPublishFacebookScreen : public Screen {
public:
    static constexpr double RESULT_DELAY_MS = 3000;

    static std::shared_ptr<ScreenshotPublishFacebookScreen> create(std::shared_ptr<ScreenshotData> screenshotData);
    ~ScreenshotPublishFacebookScreen() override;
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _blueHeader; }
    const std::shared_ptr<FacebookScreenshotUploader>& uploader() const { return _uploader; }
    const std::shared_ptr<rt::Bitmap>& screenshotBitmap() const { return _screenshotBitmap; }

private:
    explicit ScreenshotPublishFacebookScreen(std::shared_ptr<ScreenshotData> screenshotData)
        : _screenshotData(std::move(screenshotData))
    {
    }
    void onArrive() override;
    void showOff();
    void publishOnNextFrame();
    void onUploadEnded(std::string_view type);
    void showResult(const std::shared_ptr<rt::DisplayObject>& message);
    void close();
    void back();

    std::shared_ptr<ScreenshotData> _screenshotData;
    std::shared_ptr<rt::MovieClip> _blueHeader;
    std::shared_ptr<rt::MovieClip> _content;
    std::shared_ptr<rt::Bitmap> _screenshotBitmap;
    std::string _defaultComment;
    bool _hasEnteredCustomMsg {false};
    std::shared_ptr<FacebookScreenshotUploader> _uploader;
    // An upload is under way: a second show-off would post the picture twice.
    bool _uploading {false};
    std::shared_ptr<rt::Timer> _closeTimer;
    bool _built {false};
};

} // namespace brimble
