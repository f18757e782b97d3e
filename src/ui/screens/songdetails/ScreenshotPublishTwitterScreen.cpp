#include "ui/screens/songdetails/ScreenshotPublishTwitterScreen.h"

#include "core/seams/IGame.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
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
#include "ui/MobileUIUtils.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/songdetails/SongPageArt.h"

#include <string>

namespace brimble {

std::shared_ptr<ScreenshotPublishTwitterScreen> ScreenshotPublishTwitterScreen::create(
    std::shared_ptr<ScreenshotData> screenshotData)
{
    std::shared_ptr<ScreenshotPublishTwitterScreen> screen(new ScreenshotPublishTwitterScreen(std::move(screenshotData)));
    screen->addEventListener(rt::Event::ADDED_TO_STAGE, screen.get(), &ScreenshotPublishTwitterScreen::onAddedToStage);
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

void ScreenshotPublishTwitterScreen::onAddedToStage()
{
    if (_built)
        return;
    _built = true;
    std::weak_ptr<ScreenshotPublishTwitterScreen> weak
        = std::static_pointer_cast<ScreenshotPublishTwitterScreen>(sharedDisplayObject());
    MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });

    auto built = SongPageArt::buildScreenshotPage(
        *this, "ShareScreenshotTwitter", _screenshotData ? _screenshotData->screenshot : nullptr, 500, -236);
    _blueHeader = built.header;
    _content = built.content;
    _screenshotBitmap = built.screenshot;

    auto input = ScreenArt::child<KivTextField>(_content, "textInput");
    if (input && input->text) {
        input->text->setText(_screenshotData ? _screenshotData->twitterDefaultText : std::string());
        input->removeTextOnFocus = false;
        input->onEnterPressed = [weak] {
            if (auto self = weak.lock())
                self->showOff();
        };
        input->text->addEventListener(rt::Event::CHANGE, this, &ScreenshotPublishTwitterScreen::onTextChanged);
    }
    drawCounter();

    auto showOffButton = SongPageArt::clip(_content, "showOffButton");
    if (auto label = SongPageArt::field(showOffButton, "textfield"))
        TranslationManager::setText(label, "SHOW_OFF");
    if (auto back = SongPageArt::clip(_blueHeader, "backButton"))
        back->addEventListener(rt::MouseEvent::CLICK, this, &ScreenshotPublishTwitterScreen::back);
    if (showOffButton)
        showOffButton->addEventListener(rt::MouseEvent::CLICK, this, &ScreenshotPublishTwitterScreen::showOff);

    if (IGame* game = IGame::instance())
        game->logEvent("Show Twitter Screenshot Screen", rt::Value::null());
}

void ScreenshotPublishTwitterScreen::drawCounter()
{
    auto input = ScreenArt::child<KivTextField>(_content, "textInput");
    const std::string text = input && input->text ? input->text->text() : std::string();
    const auto left = static_cast<long long>(MAX_CHARS) - static_cast<long long>(rt::utf16Length(text));
    if (auto counter = SongPageArt::field(_content, "letterCount"))
        counter->setText(std::to_string(left) + "/" + std::to_string(MAX_CHARS));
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
    auto input = ScreenArt::child<KivTextField>(_content, "textInput");
    const std::string text = input && input->text ? input->text->text() : std::string();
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
    MobileUIUtils::unRegisterBackButtonForAndroid();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
