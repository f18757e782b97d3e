#pragma once

#include "ui/screens/songdetails/ScreenshotPublishScreen.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Timer;
}

namespace brimble {

class FacebookScreenshotUploader;

// The page on which the player shares a screenshot to a photo album of their social-network
// account, with an optional comment, and sees how the upload ended.
class ScreenshotPublishFacebookScreen
    : public ScreenshotPublishPage<ScreenshotPublishFacebookScreen, &ScreenRegistry::ScreenshotPublishFacebookScreen> {
public:
    static constexpr double RESULT_DELAY_MS = 3000;

    ~ScreenshotPublishFacebookScreen() override;

    const std::shared_ptr<FacebookScreenshotUploader>& uploader() const { return _uploader; }

private:
    friend ScreenshotPublishPage;
    explicit ScreenshotPublishFacebookScreen(std::shared_ptr<ScreenshotData> screenshotData);
    void fill(KivTextField& input) override;
    void showOff() override;
    void publishOnNextFrame();
    void onUploadEnded(std::string_view type);
    void showResult(const std::shared_ptr<rt::DisplayObject>& message);
    void close();

    std::string _defaultComment;
    bool _hasEnteredCustomMsg {false};
    std::shared_ptr<FacebookScreenshotUploader> _uploader;
    // An upload is under way: a second show-off would post the picture twice.
    bool _uploading {false};
    std::shared_ptr<rt::Timer> _closeTimer;
};

} // namespace brimble
