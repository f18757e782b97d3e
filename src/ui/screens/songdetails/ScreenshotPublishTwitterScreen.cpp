#include "ui/screens/songdetails/ScreenshotPublishTwitterScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/ScreenshotData.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/songdetails/SongPageArt.h"

#include <string>

namespace brimble {

std::shared_ptr<ScreenshotPublishTwitterScreen> ScreenshotPublishTwitterScreen::create(
    std::shared_ptr<ScreenshotData> screenshotData)
{
    std::shared_ptr<ScreenshotPublishTwitterScreen> screen(
        new ScreenshotPublishTwitterScreen(std::move(screenshotData)));
    return screen;
}

const rt::ClassInfo& ScreenshotPublishTwitterScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().ScreenshotPublishTwitterScreen.qualifiedName, [] { return create(nullptr); });
    return info;
}

void ScreenshotPublishTwitterScreen::registerScreen(ScreenRegistry& registry)
{
    AbstractScreen::registerScreenClass(
        registry.ScreenshotPublishTwitterScreen.qualifiedName, [] { return create(nullptr); });
    registry.ScreenshotPublishTwitterScreen.factory
        = [](const std::shared_ptr<ScreenshotData>& data) { return create(data); };
}

std::shared_ptr<rt::BitmapData> ScreenshotPublishTwitterScreen::pictureForTweet(
    const std::shared_ptr<rt::BitmapData>& screenshot)
{
    if (!screenshot || screenshot->height() <= MAX_PICTURE_HEIGHT)
        return screenshot;
    const double s = double(MAX_PICTURE_HEIGHT) / screenshot->height();
    auto scaled = rt::BitmapData::create(
        static_cast<int>(screenshot->width() * s), static_cast<int>(screenshot->height() * s), true, 0);
    auto source = rt::Bitmap::create(screenshot, "auto", true);
    rt::Matrix matrix(s, 0, 0, s, 0, 0);
    scaled->draw(*source, &matrix, nullptr, nullptr, true);
    return scaled;
}

void ScreenshotPublishTwitterScreen::onArrive()
{
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });
    if (_built)
        return;
    _built = true;
    std::weak_ptr<ScreenshotPublishTwitterScreen> weak
        = std::static_pointer_cast<ScreenshotPublishTwitterScreen>(sharedDisplayObject());

    auto built = SongPageArt::buildScreenshotPage(
        *this, "ShareScreenshotTwitter", _screenshotData ? _screenshotData->screenshot : nullptr, 500, -236);
    _blueHeader = built.header;
    _content = built.content;
    _screenshotBitmap = built.screenshot;

    auto input = requirePart<KivTextField>(_content, "textInput");
    if (input->text) {
        input->text->setText(_screenshotData ? _screenshotData->twitterDefaultText : std::string());
        input->removeTextOnFocus = false;
        input->onEnterPressed = [weak] {
            if (auto self = weak.lock())
                self->showOff();
        };
        input->text->addEventListener(rt::Event::CHANGE, this, &ScreenshotPublishTwitterScreen::onTextChanged);
    }
    drawCounter();

    auto showOffButton = requirePart(_content, "showOffButton");
    TranslationManager::setText(requirePart<rt::TextField>(showOffButton, "textfield"), "SHOW_OFF");
    requirePart(_blueHeader, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &ScreenshotPublishTwitterScreen::back);
    showOffButton->addEventListener(rt::MouseEvent::CLICK, this, &ScreenshotPublishTwitterScreen::showOff);

    if (IGame* game = IGame::instance())
        game->logEvent("Show Twitter Screenshot Screen", rt::Value::null());
}

void ScreenshotPublishTwitterScreen::drawCounter()
{
    auto input = requirePart<KivTextField>(_content, "textInput");
    const std::string text = input->text ? input->text->text() : std::string();
    const auto left = static_cast<long long>(MAX_CHARS) - static_cast<long long>(rt::utf16Length(text));
    requirePart<rt::TextField>(_content, "letterCount")
        ->setText(std::to_string(left) + "/" + std::to_string(MAX_CHARS));
}

void ScreenshotPublishTwitterScreen::onTextChanged()
{
    drawCounter();
    _hasEnteredCustomMsg = true;
}

void ScreenshotPublishTwitterScreen::showOff()
{
    ScreenArt::playClick();
    _waitingMessage = SendingMessageTootlipUtil::createSendingMessage("UPLOADING_SCREENSHOT");
    SongPageArt::placeAtBottom(_waitingMessage, *_content);
    _waitingMessage->addEventListener(
        rt::Event::ADDED_TO_STAGE, this, &ScreenshotPublishTwitterScreen::onWaitingMessageOnStage);
    _content->addChild(_waitingMessage);
}

void ScreenshotPublishTwitterScreen::onWaitingMessageOnStage()
{
    auto input = requirePart<KivTextField>(_content, "textInput");
    const std::string text = input->text ? input->text->text() : std::string();
    auto picture = pictureForTweet(_screenshotData ? _screenshotData->screenshot : nullptr);
    AirCapabilities::instance().postPictureOnTwitter(text, picture);
    if (_waitingMessage && _waitingMessage->parent() == _content)
        _content->removeChild(_waitingMessage);
    _waitingMessage = nullptr;
    if (IGame* game = IGame::instance())
        game->logEvent("Twitter Screenshot uploaded",
            rt::Value::object({{"message", rt::Value(_hasEnteredCustomMsg ? "custom" : "default")}}));
}

void ScreenshotPublishTwitterScreen::back()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
