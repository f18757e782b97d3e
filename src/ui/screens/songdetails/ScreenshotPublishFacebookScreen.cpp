/*
 * Posts a screenshot to Facebook with an optional comment and closes the page once the outcome has
 * been shown. showOff starts the single upload, waits one frame so that its message can appear,
 * and then lets the uploader publish. The uploader answers with one of four events, which
 * onUploadEnded turns into a message. showResult displays that message and starts a timer that
 * ends in close. Callbacks hold weak references, so they do nothing once the page is gone.
 */
#include "ui/screens/songdetails/ScreenshotPublishFacebookScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/ScreenshotData.h"
#include "platform/FacebookScreenshotUploader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

ScreenshotPublishFacebookScreen::ScreenshotPublishFacebookScreen(std::shared_ptr<ScreenshotData> screenshotData)
    : ScreenshotPublishPage(std::move(screenshotData), {"ShareScreenshotFacebook", 384, -100, "Show Screenshot Screen"})
{
}

// Ends a wait still running when the page goes away before its result delay is over.
ScreenshotPublishFacebookScreen::~ScreenshotPublishFacebookScreen()
{
    if (_closeTimer)
        _closeTimer->stop();
}

void ScreenshotPublishFacebookScreen::fill(KivTextField& input)
{
    // Kept as a member because showOff compares the input with it to tell a typed comment from the
    // untouched hint.
    _defaultComment = TranslationManager::getText("ADD_COMMENT");
    if (input.text) {
        input.text->setText(_defaultComment);
        input.removeTextOnFocus = true;
    }
    FontManager::setFormatedText(requirePart<rt::TextField>(_content, "imageText"),
        _screenshotData ? _screenshotData->description : std::string());
}

void ScreenshotPublishFacebookScreen::showOff()
{
    if (_uploading)
        return;
    // Blocks a second click. It is not cleared when the upload ends, not even after an error,
    // since either outcome leads to close.
    _uploading = true;
    ScreenArt::playClick();
    showAtBottom(SendingMessageTootlipUtil::createSendingMessage("UPLOADING_SCREENSHOT"));

    const std::string text = inputText();
    // An input equal to the hint is sent as an empty comment, so the hint itself is not posted.
    // The flag is kept for the log entry after a success.
    _hasEnteredCustomMsg = text != _defaultComment;
    const std::string comment = _hasEnteredCustomMsg ? text : std::string();

    _uploader = std::make_shared<FacebookScreenshotUploader>(
        screenshot(), _screenshotData ? _screenshotData->tags : std::nullopt, comment);
    std::weak_ptr<ScreenshotPublishFacebookScreen> weak = weakSelf(this);
    // The handlers receive no event object, so each one captures the type it was registered for.
    for (std::string_view type : {FacebookScreenshotUploader::PERMISSION_DENIED_ERROR_EVENT,
             FacebookScreenshotUploader::ALBUM_CREATION_ERROR_EVENT,
             FacebookScreenshotUploader::PICTURE_UPLOAD_ERROR_EVENT,
             FacebookScreenshotUploader::PUBLISH_SUCCESS_EVENT}) {
        _uploader->addEventListener(type, weak, [weak, type] {
            if (auto self = weak.lock())
                self->onUploadEnded(type);
        });
    }
    // The tooltip is drawn before the upload's encoding holds the thread.
    auto id = std::make_shared<rt::ListenerId>(0);
    *id = addEventListener(rt::Event::ENTER_FRAME, weak, [weak, id] {
        if (auto self = weak.lock()) {
            // Removes itself at the first frame, so publish runs once. The id is known only after
            // addEventListener returns, when the lambda already exists; hence the shared cell that
            // both can reach.
            self->removeEventListener(*id);
            self->publishOnNextFrame();
        }
    });
}

void ScreenshotPublishFacebookScreen::publishOnNextFrame()
{
    if (_uploader)
        _uploader->publish();
}

// Success and a denied permission are also logged, the two other errors are only shown.
void ScreenshotPublishFacebookScreen::onUploadEnded(std::string_view type)
{
    IGame* game = IGame::instance();
    std::shared_ptr<rt::DisplayObject> message;
    if (type == FacebookScreenshotUploader::PUBLISH_SUCCESS_EVENT) {
        message = SendingMessageTootlipUtil::createSuccessMessage("SCREENSHOT_UPLOADED");
        if (game)
            game->logEvent("Screenshot uploaded",
                rt::Value::object({{"message", rt::Value(_hasEnteredCustomMsg ? "custom" : "default")}}));
    } else if (type == FacebookScreenshotUploader::PERMISSION_DENIED_ERROR_EVENT) {
        auto denied = SymbolLibrary::instance().createAs<rt::MovieClip>("PermissionDeniedMessage");
        TranslationManager::setText(
            requirePart<rt::TextField>(denied, "permissionTextfield"), "SCREENSHOT_PUBLISH_STREAM_PERMISSION_DENIED");
        TranslationManager::setText(requirePart<rt::TextField>(denied, "postTextfield"), "PUBLISH_STREAM_NAME");
        message = denied;
        if (game)
            game->logEvent("Screenshot Permission Denied", rt::Value::null());
    } else if (type == FacebookScreenshotUploader::ALBUM_CREATION_ERROR_EVENT) {
        message = SendingMessageTootlipUtil::createErrorMessage("ERROR_CREATING_ALBUM");
    } else {
        // Of the four subscribed types only PICTURE_UPLOAD_ERROR_EVENT is left here; a type newly
        // added to the list in showOff would get this message too.
        message = SendingMessageTootlipUtil::createErrorMessage("ERROR_UPLOADING_PICTURE");
    }
    showResult(message);
}

void ScreenshotPublishFacebookScreen::showResult(const std::shared_ptr<rt::DisplayObject>& message)
{
    showAtBottom(message);
    // A repeat count of 1 makes the timer complete after a single delay. It is a member so that
    // the destructor can stop it.
    _closeTimer = rt::Timer::create(RESULT_DELAY_MS, 1);
    std::weak_ptr<ScreenshotPublishFacebookScreen> weak = weakSelf(this);
    _closeTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [weak] {
        if (auto self = weak.lock())
            self->close();
    });
    _closeTimer->start();
}

void ScreenshotPublishFacebookScreen::close()
{
    // Left with the back button during the upload: the page is no longer shown, so it does not go
    // back a second time.
    if (!stage())
        return;
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
