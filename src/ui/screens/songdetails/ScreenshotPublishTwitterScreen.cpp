/*
 * Prefills the tweet text, keeps a count of the characters left and hands text and picture to the
 * device's composer. The hand-over hangs on the waiting message: showOff only adds it to the
 * content, and its arrival on the stage triggers the posting, which then removes it. The listener
 * must therefore be on the message before it is added.
 */
#include "ui/screens/songdetails/ScreenshotPublishTwitterScreen.h"

#include "art/widgets/KivTextField.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/vo/ScreenshotData.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/screens/ScreenArt.h"

#include <string>

namespace brimble {

ScreenshotPublishTwitterScreen::ScreenshotPublishTwitterScreen(std::shared_ptr<ScreenshotData> screenshotData)
    : ScreenshotPublishPage(
        std::move(screenshotData), {"ShareScreenshotTwitter", 500, -236, "Show Twitter Screenshot Screen"})
{
}

std::shared_ptr<rt::BitmapData> ScreenshotPublishTwitterScreen::pictureForTweet(
    const std::shared_ptr<rt::BitmapData>& screenshot)
{
    // A null picture, or one of at most 960 pixels in height, is returned as the same object and
    // not copied.
    if (!screenshot || screenshot->height() <= MAX_PICTURE_HEIGHT)
        return screenshot;
    // One factor serves both sides, so the shape is kept: 1536 by 2048 gives 0.46875 and a picture
    // of 720 by 960. The casts below cut fractions off.
    const double s = double(MAX_PICTURE_HEIGHT) / screenshot->height();
    auto scaled = rt::BitmapData::create(
        static_cast<int>(screenshot->width() * s), static_cast<int>(screenshot->height() * s), true, 0);
    auto source = rt::Bitmap::create(screenshot, "auto", true);
    rt::Matrix matrix(s, 0, 0, s, 0, 0);
    scaled->draw(*source, &matrix, nullptr, nullptr, true);
    return scaled;
}

void ScreenshotPublishTwitterScreen::fill(KivTextField& input)
{
    if (input.text) {
        // Set before the change listener is added, so that the default text does not count as the
        // player's own.
        input.text->setText(_screenshotData ? _screenshotData->twitterDefaultText : std::string());
        input.removeTextOnFocus = false;
        input.text->addEventListener(rt::Event::CHANGE, this, &ScreenshotPublishTwitterScreen::onTextChanged);
    }
    drawCounter();
}

void ScreenshotPublishTwitterScreen::drawCounter()
{
    // Signed, because a text may run over the limit: 125 UTF-16 units show as "-6/119", where
    // unsigned arithmetic would wrap to a huge number.
    const auto left = static_cast<long long>(MAX_CHARS) - static_cast<long long>(rt::utf16Length(inputText()));
    requirePart<rt::TextField>(_content, "letterCount")
        ->setText(std::to_string(left) + "/" + std::to_string(MAX_CHARS));
}

void ScreenshotPublishTwitterScreen::onTextChanged()
{
    drawCounter();
    // Never reset, so a text typed back to the default is still logged as "custom".
    _hasEnteredCustomMsg = true;
}

void ScreenshotPublishTwitterScreen::showOff()
{
    ScreenArt::playClick();
    _waitingMessage = SendingMessageTootlipUtil::createSendingMessage("UPLOADING_SCREENSHOT");
    _subscriptions.listen(_waitingMessage, rt::Event::ADDED_TO_STAGE, [this] { onWaitingMessageOnStage(); });
    showAtBottom(_waitingMessage);
}

void ScreenshotPublishTwitterScreen::onWaitingMessageOnStage()
{
    const std::string text = inputText();
    auto picture = pictureForTweet(screenshot());
    AirCapabilities::instance().postPictureOnTwitter(text, picture);
    if (_waitingMessage && _waitingMessage->parent() == _content)
        _content->removeChild(_waitingMessage);
    _waitingMessage = nullptr;
    if (IGame* game = IGame::instance())
        game->logEvent("Twitter Screenshot uploaded",
            rt::Value::object({{"message", rt::Value(_hasEnteredCustomMsg ? "custom" : "default")}}));
}

} // namespace brimble
