#pragma once

#include "runtime/display/Sprite.h"
#include "ui/screens/songdetails/ScreenshotPublishScreen.h"

#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

namespace brimble {

// The page on which the player edits the tweet text of a screenshot and hands text and picture to
// the device's tweet composer.
class ScreenshotPublishTwitterScreen
    : public ScreenshotPublishPage<ScreenshotPublishTwitterScreen, &ScreenRegistry::ScreenshotPublishTwitterScreen> {
public:
    static constexpr int MAX_CHARS = 119;
    // The tallest picture handed to the composer.
    static constexpr int MAX_PICTURE_HEIGHT = 960;

    // The picture as the composer gets it: a copy scaled to 960 pixels high when it is taller.
    static std::shared_ptr<rt::BitmapData> pictureForTweet(const std::shared_ptr<rt::BitmapData>& screenshot);

    bool hasEnteredCustomMsg() const { return _hasEnteredCustomMsg; }

private:
    friend ScreenshotPublishPage;
    explicit ScreenshotPublishTwitterScreen(std::shared_ptr<ScreenshotData> screenshotData);
    void fill(KivTextField& input) override;
    void drawCounter();
    void onTextChanged();
    void showOff() override;
    void onWaitingMessageOnStage();

    std::shared_ptr<rt::Sprite> _waitingMessage;
    bool _hasEnteredCustomMsg {false};
};

} // namespace brimble
