#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>

namespace rt {
class Bitmap;
class BitmapData;
class MovieClip;
} // namespace rt

namespace brimble {

class ScreenshotData;
struct ScreenRegistry;

// The page on which the player edits the tweet text of a screenshot and hands text and picture to
// the device's tweet composer.
class ScreenshotPublishTwitterScreen : public Screen {
public:
    static constexpr int MAX_CHARS = 119;
    // The tallest picture handed to the composer.
    static constexpr int MAX_PICTURE_HEIGHT = 960;

    static std::shared_ptr<ScreenshotPublishTwitterScreen> create(std::shared_ptr<ScreenshotData> screenshotData);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    // The picture as the composer gets it: a copy scaled to 960 pixels high when it is taller.
    static std::shared_ptr<rt::BitmapData> pictureForTweet(const std::shared_ptr<rt::BitmapData>& screenshot);

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::shared_ptr<rt::Bitmap>& screenshotBitmap() const { return _screenshotBitmap; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _blueHeader; }
    bool hasEnteredCustomMsg() const { return _hasEnteredCustomMsg; }

private:
    explicit ScreenshotPublishTwitterScreen(std::shared_ptr<ScreenshotData> screenshotData)
        : _screenshotData(std::move(screenshotData))
    {
    }
    void onArrive() override;
    void drawCounter();
    void onTextChanged();
    void showOff();
    void onWaitingMessageOnStage();
    void back();

    std::shared_ptr<ScreenshotData> _screenshotData;
    std::shared_ptr<rt::MovieClip> _blueHeader;
    std::shared_ptr<rt::MovieClip> _content;
    std::shared_ptr<rt::Bitmap> _screenshotBitmap;
    std::shared_ptr<rt::Sprite> _waitingMessage;
    bool _hasEnteredCustomMsg {false};
    bool _built {false};
};

} // namespace brimble
