/*
 * Builds message boxes and carries a press through to its answer. A show method either hands
 * everything to the phone's alert or makes a container, fills in its texts, fits it and arms its
 * buttons with the handler from buttonCallback. That handler marks the box as pressed, plays the
 * exit and, at its end, removes the box and runs the caller's callback. The variants that return a
 * future wrap these show methods with callbacks that settle it, then call pending to tie it to the
 * box now on top.
 */
#include "ui/popups/ScreenManagerMessageBoxes.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "platform/native/AirAlert.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"

namespace brimble {

namespace {

// The manager's report of what it showed: the operation is its own.
void shown(std::string_view operation, std::string_view detail)
{
    Logger::info("ScreenManager." + std::string(operation), detail);
}

// A button's label: its `text` field, or `textfield` where the art names it so.
std::shared_ptr<rt::TextField> labelOf(const std::shared_ptr<Button>& button)
{
    if (!button)
        return nullptr;
    return button->text ? button->text : button->textfield;
}

// An empty text counts as not given, so the button falls back to its translated label.
bool given(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

std::shared_ptr<rt::MovieClip> makeBox()
{
    // The vertical place is left to layoutBox, as it depends on the height of the message.
    auto container = SymbolLibrary::instance().createAs<rt::MovieClip>("PopUpContainer");
    container->setScaleX(UIUtils::scaleRatio);
    container->setScaleY(UIUtils::scaleRatio);
    container->setX(UIUtils::stageWidth * 0.5);
    return container;
}

// Fits the box to its message: the buttons stand under it and the box rests on the stage's bottom.
void layoutBox(const std::shared_ptr<rt::MovieClip>& container, const std::shared_ptr<rt::MovieClip>& popup,
    std::initializer_list<std::shared_ptr<rt::DisplayObject>> buttons)
{
    auto text = Screen::requirePart<rt::TextField>(popup, "text");
    // Measures the message as it stands, so the text must be set before this runs. A text 95 high
    // gives a field of 100, a background of 400 and buttons at 280.
    double messageHeight = text->textHeight() + 5;
    text->setHeight(messageHeight);
    double backgroundHeight = messageHeight + 300;
    Screen::requirePart(popup, "background")->setHeight(backgroundHeight);
    for (const auto& button : buttons)
        if (button)
            button->setY(backgroundHeight - 120);
    // The background's height is in the container's own units, so it is scaled before it is taken
    // from the stage's height. With a background of 400, a ratio of 1 and a stage 960 high, the
    // box starts at 520.
    container->setY(UIUtils::stageHeight - (backgroundHeight + 40) * UIUtils::scaleRatio);
}

void setTitleAndText(const std::shared_ptr<rt::MovieClip>& popup, const std::string& title, const std::string& text)
{
    auto titleField = Screen::requirePart<rt::TextField>(popup, "title");
    FontManager::setFormatedText(titleField, title);
    // A title is one line: a long one is made smaller rather than cut.
    if (!titleField->wordWrap())
        UIUtils::autosize(titleField);
    FontManager::setFormatedText(Screen::requirePart<rt::TextField>(popup, "text"), text);
}

// Runs the handler on the button's next click while `armed` holds; the first press disarms.
void arm(const std::shared_ptr<Button>& button, const std::shared_ptr<bool>& armed, std::function<void()> handler)
{
    if (!button)
        return;
    // The flag is shared with the handlers because it must outlive this call, and two buttons
    // given the same flag exclude each other: after yes is pressed, a click on no finds it false
    // and does nothing.
    Future<rt::Value>::nextEvent(*button, rt::MouseEvent::CLICK)->onSuccess([armed, handler] {
        if (!*armed)
            return;
        *armed = false;
        handler();
    });
}

} // namespace

ScreenManagerMessageBoxes::ScreenManagerMessageBoxes(PopUps popUps)
    : _popUps(std::move(popUps))
{
}

std::function<void()> ScreenManagerMessageBoxes::buttonCallback(
    const std::shared_ptr<rt::MovieClip>& popupContainer, Callback callback)
{
    // The boxes are held weakly, so a running exit does not keep them alive, while the container
    // is held strongly, so it is still there when the exit ends.
    return [weak = weakSelf(this), popupContainer, callback] {
        if (SoundManager* sounds = SoundManager::instance())
            sounds->play(SoundBundler::SoundButtonClick);
        // Reported at the press rather than at the end of the exit: the box is removed before its
        // callback settles the future, and that removal must not count as a dismissal.
        if (auto self = weak.lock())
            self->_pending.press(popupContainer);
        popupContainer->gotoAndPlay("exit");
        Future<rt::Value>::nextEvent(*popupContainer, "ExitAnimationCompleted")
            ->onSuccess([weak, popupContainer, callback] {
                // A popup shown during the exit animation is not this box's to remove.
                if (auto self = weak.lock(); self && self->_popUps.current() == popupContainer)
                    self->_popUps.remove();
                // Outside the check on the boxes, so the callback runs even when they are gone or
                // another popup has taken the top. It may be empty.
                if (callback)
                    callback();
            });
    };
}

IScreenManager::FuturePtr ScreenManagerMessageBoxes::pending(
    const std::shared_ptr<TriggerFuture<rt::Value>>& future, bool useNative)
{
    // Must follow the show directly, while the top popup is still the box just made. With a phone
    // alert, the top popup is some other one beneath it, and binding the future to that would fail
    // it when that popup goes.
    if (auto current = _popUps.current(); current && !(useNative && AirAlert::isSupported()))
        _pending.add(current, future);
    return future;
}

void ScreenManagerMessageBoxes::showOneButton(const std::string& title, const std::string& text,
    Callback buttonCallback, const std::string& buttonText, bool error, bool useNative)
{
    // The alert gets the callback as it is: no container is made, and neither the click sound nor
    // the exit handling applies. The error flag makes no difference here.
    if (useNative && AirAlert::isSupported()) {
        AirAlert::getInstance().showAlert(title, text, buttonText, std::move(buttonCallback), std::nullopt, nullptr);
        return;
    }
    auto container = makeBox();
    _popUps.show(container);
    auto popup = Screen::requirePart<rt::MovieClip>(container, "popup");
    if (error)
        popup->gotoAndPlay("error");
    // The texts go in ahead of layoutBox, which sizes the box by them.
    setTitleAndText(popup, title, text);
    auto button = Screen::requirePart<Button>(popup, "button");
    layoutBox(container, popup, {button});
    // The parameter buttonCallback hides the method of that name, hence this->. The lone button
    // gets a flag of its own.
    arm(button, std::make_shared<bool>(true), this->buttonCallback(container, std::move(buttonCallback)));
    if (auto label = labelOf(button))
        FontManager::setFormatedText(label, buttonText);
    shown(error ? "showErrorPopup" : "showOneButtonPopup", title);
}

IScreenManager::FuturePtr ScreenManagerMessageBoxes::showOneButtonWithFuture(
    const std::string& title, const std::string& text, const std::string& buttonText, bool error, bool useNative)
{
    auto future = TriggerFuture<rt::Value>::create();
    // The callback owns a share of the future, so the future lasts until the button can answer it.
    // The answer carries no value beyond null.
    showOneButton(
        title, text, [future] { future->complete(rt::Value::null()); }, buttonText, error, useNative);
    return pending(future, useNative);
}

void ScreenManagerMessageBoxes::showTwoButton(const std::string& title, const std::string& text,
    Callback buttonYesCallback, Callback buttonNoCallback, const std::optional<std::string>& buttonYesText,
    const std::optional<std::string>& buttonNoText, bool useNative, TextProcessFunction textProcessFunction)
{
    if (useNative && AirAlert::isSupported()) {
        std::string yes = given(buttonYesText) ? *buttonYesText : TranslationManager::getText("YES_BTN");
        std::string no = given(buttonNoText) ? *buttonNoText : TranslationManager::getText("NO_BTN");
        // The native alert lists the no button first.
        AirAlert::getInstance().showAlert(
            title, text, no, std::move(buttonNoCallback), yes, std::move(buttonYesCallback));
        return;
    }
    auto container = makeBox();
    auto popup = Screen::requirePart<rt::MovieClip>(container, "popup");
    popup->gotoAndPlay("twoButton");
    setTitleAndText(popup, title, text);
    // Runs between setting the message and measuring it, so a change it makes to the text counts
    // towards the box's height. The alert branch returns without calling it.
    if (textProcessFunction)
        textProcessFunction(Screen::requirePart<rt::TextField>(popup, "text"));
    auto yesButton = Screen::requirePart<Button>(popup, "yesButton");
    auto noButton = Screen::requirePart<Button>(popup, "noButton");
    // One flag for both buttons, so a single box gives one answer.
    auto armed = std::make_shared<bool>(true);
    arm(yesButton, armed, buttonCallback(container, std::move(buttonYesCallback)));
    arm(noButton, armed, buttonCallback(container, std::move(buttonNoCallback)));
    layoutBox(container, popup, {yesButton, noButton});
    // A given label is set as it is, otherwise the key goes to the translation manager along with
    // the field. The alert branch fetches the translated string instead, as it has no field to
    // fill.
    auto label = [](const std::shared_ptr<Button>& button, const std::optional<std::string>& text, const char* key) {
        auto field = labelOf(button);
        if (!field)
            return;
        if (given(text))
            FontManager::setFormatedText(field, *text);
        else
            TranslationManager::setText(field, key);
    };
    label(yesButton, buttonYesText, "YES_BTN");
    label(noButton, buttonNoText, "NO_BTN");
    // Shown once it is filled and armed. From here it is the top popup, which
    // showTwoButtonWithFuture counts on when it calls pending.
    _popUps.show(container);
    shown("showTwoButtonPopup", title);
}

IScreenManager::FuturePtr ScreenManagerMessageBoxes::showTwoButtonWithFuture(const std::string& title,
    const std::string& text, const std::optional<std::string>& buttonYesText,
    const std::optional<std::string>& buttonNoText, bool useNative, TextProcessFunction textProcessFunction)
{
    auto future = TriggerFuture<rt::Value>::create();
    // Yes completes the future and no fails it without a reason, so a caller sees a refusal
    // through onError.
    showTwoButton(
        title, text, [future] { future->complete(rt::Value::null()); }, [future] { future->fail(); }, buttonYesText,
        buttonNoText, useNative, std::move(textProcessFunction));
    return pending(future, useNative);
}

void ScreenManagerMessageBoxes::showError(
    const std::string& title, const std::string& msg, Callback callback, bool useNative)
{
    showOneButton(title, msg, std::move(callback), TranslationManager::getText("OK_BTN"), true, useNative);
}

IScreenManager::FuturePtr ScreenManagerMessageBoxes::showErrorWithFuture(
    const std::string& title, const std::string& msg, bool useNative)
{
    auto future = TriggerFuture<rt::Value>::create();
    // Pressing the button of an error box fails the future: acknowledging an error is not a
    // success, and onSuccess handlers do not run.
    showError(
        title, msg, [future] { future->fail(); }, useNative);
    return pending(future, useNative);
}

} // namespace brimble
