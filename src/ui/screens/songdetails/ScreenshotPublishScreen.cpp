/*
 * Builds the common frame of a screenshot-sharing page once, on its first arrival, and leaves the
 * page's own text and the act of sharing to the virtual calls fill and showOff. The art comes
 * first, then fill, then the buttons, so fill can rely on the content being in place. Enter in the
 * text field and the show-off button both end in showOff.
 */
#include "ui/screens/songdetails/ScreenshotPublishScreen.h"

#include "art/widgets/KivTextField.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/ScreenshotData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/songdetails/SongPageArt.h"

namespace brimble {

ScreenshotPublishScreen::ScreenshotPublishScreen(std::shared_ptr<ScreenshotData> screenshotData, Layout layout)
    : _screenshotData(std::move(screenshotData))
    , _layout(layout)
{
}

void ScreenshotPublishScreen::onArrive()
{
    // Taken ahead of the built check, so that a return to the finished page gets the back key as
    // well.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });
    if (_built)
        return;
    _built = true;
    std::weak_ptr<ScreenshotPublishScreen> weak = weakSelf(this);

    auto built = SongPageArt::buildScreenshotPage(
        *this, _layout.symbol, screenshot(), _layout.screenshotHeight, _layout.screenshotY);
    _blueHeader = built.header;
    _content = built.content;
    _screenshotBitmap = built.screenshot;

    auto input = requirePart<KivTextField>(_content, "textInput");
    // The field is part of the page's own content, so a strong pointer in its callback would be a
    // cycle keeping both alive.
    if (input->text) {
        input->onEnterPressed = [weak] {
            if (auto self = weak.lock())
                self->showOff();
        };
    }
    // Has to follow the assignments above, since an override may read _content, for instance
    // through inputText().
    fill(*input);

    auto showOffButton = requirePart(_content, "showOffButton");
    TranslationManager::setText(requirePart<rt::TextField>(showOffButton, "textfield"), "SHOW_OFF");
    requirePart(_blueHeader, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &ScreenshotPublishScreen::back);
    showOffButton->addEventListener(rt::MouseEvent::CLICK, this, &ScreenshotPublishScreen::showOff);

    // Reached on the first arrival only, so coming back to the page is not logged again.
    if (IGame* game = IGame::instance())
        game->logEvent(_layout.shownEvent, rt::Value::null());
}

std::shared_ptr<rt::BitmapData> ScreenshotPublishScreen::screenshot() const
{
    return _screenshotData ? _screenshotData->screenshot : nullptr;
}

std::string ScreenshotPublishScreen::inputText() const
{
    auto input = requirePart<KivTextField>(_content, "textInput");
    return input->text ? input->text->text() : std::string();
}

void ScreenshotPublishScreen::showAtBottom(const std::shared_ptr<rt::DisplayObject>& message)
{
    // Placed while still off the stage: the tweet page reacts to the message's arrival there and
    // takes it away in that reaction.
    SongPageArt::placeAtBottom(message, *_content);
    _content->addChild(message);
}

void ScreenshotPublishScreen::back()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
