/*
 * Lays out a text field, a gradient box and a tail, then drives them with enter-frame listeners
 * that count frames in currentFrame. The constructor only prepares the texts; the first arrival
 * runs build(), which measures the message, draws the box and starts the slide. When the slide
 * ends, either a timer leads to shrink() and then the callback, or the callback runs directly.
 * shrink() and expand() both go through startResize(), whose last frame swaps the text and
 * registers the tap that leads to the opposite resize. The listeners hold weak references, so a
 * pending frame or timer does not keep the bubble alive.
 */
#include "ui/quiz/BubbleSpeech.h"

#include "core/translations/FontManager.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimble {

std::shared_ptr<BubbleSpeech> BubbleSpeech::create(
    const std::string& textMsg, std::function<void()> callback, bool animation)
{
    return std::shared_ptr<BubbleSpeech>(new BubbleSpeech(textMsg, std::move(callback), animation));
}

BubbleSpeech::BubbleSpeech(const std::string& textMsg, std::function<void()> cb, bool animation)
    : textMessage(textMsg)
    , callback(std::move(cb))
{
    cutTextMessage = rt::utf16Substr(textMessage, 0, SHORT_LENGTH) + "...";
    // The comparison below uses the short form with its dots: a 13-unit message gives 13 < 13,
    // which is false, so it still shrinks, to ten units and "...".
    shouldAnimate = animation;
    // Messages shorter than their short form (12 units or fewer) stay open.
    if (!animation || rt::utf16Length(textMessage) < rt::utf16Length(cutTextMessage)) {
        cutTextMessage = textMessage;
        shouldAnimate = false;
    }
    scaleFactor = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
}

BubbleSpeech::~BubbleSpeech()
{
    if (timerBeforeShriking)
        timerBeforeShriking->stop();
}

void BubbleSpeech::onArrive()
{
    if (!_built)
        build();
}

void BubbleSpeech::build()
{
    _built = true;
    // Taps stay off until a resize has finished. The children stay deaf for good, so a click
    // always has the bubble itself as its target.
    setMouseEnabled(false);
    setMouseChildren(false);
    textfield = rt::TextField::create();
    rt::TextFormat format(std::string("Futura Medium"), 25, 0x4C626D);
    format.kerning = true;
    textfield->setDefaultTextFormat(format);
    textfield->setEmbedFonts(true);
    textfield->setWidth(TXT_MAX_WIDTH);
    textfield->setHeight(TXT_MIN_HEIGHT);
    textfield->setSelectable(false);
    textfield->setX(15);
    textfield->setY(10);
    FontManager::setFormatedText(textfield, textMessage);
    // The width can be judged only after the text is set. Wrapping is switched on before
    // textHeight() is read, so that the height covers the wrapped lines.
    if (textfield->textWidth() > textfield->width()) {
        textfield->setMultiline(true);
        textfield->setWordWrap(true);
        textfield->setHeight(textfield->textHeight() + 10);
    } else {
        textfield->setWidth(textfield->textWidth() + 5);
    }
    // Whole numbers for the box: a text 100 wide gives a field of 105, then 130, which the minimum
    // lifts to 185.95 and the outer trunc cuts to 185. A one-line field of height 37 gives 57, so
    // the box gets the minimum of 60.
    double w = std::trunc(std::max(TARGET_WIDTH_MIN, std::trunc(textfield->width() + 25)));
    double h = std::max(TARGET_HEIGHT_MIN, std::trunc(textfield->height() + 20));
    background = rt::Shape::create();
    drawBox(w, h);
    addChild(background);
    addChild(textfield);
    triangle = createTriangle();
    triangle->setX(80);
    triangle->setY(_boxHeight - 2);
    addChild(triangle);
    // expand() returns to this size, so it is kept before any resize changes _boxWidth and
    // _boxHeight.
    expandedWidth = _boxWidth;
    expandedHeight = _boxHeight;
    appear();
}

void BubbleSpeech::drawBox(double width, double height)
{
    // The size is stored here because onResizeFrame() works out its next step from it. The old
    // drawing is cleared first, or the boxes of successive frames would pile up.
    _boxWidth = width;
    _boxHeight = height;
    auto& g = background->graphics();
    g.clear();
    rt::Matrix box;
    // The gradient is measured from the text field, not from the box, so the field must exist
    // before the first call.
    box.createGradientBox(textfield->width() + 20, textfield->height() + 20, -std::numbers::pi / 2, 0, 0);
    g.lineStyle(3 * scaleFactor, 0x7392A1, 1, false, "none", "", "", 3);
    g.beginGradientFill("linear", {0xE4F3FB, 0xFFFFFF}, {1, 1}, {0, 255}, box, "pad", "rgb");
    g.drawRoundRect(0, 0, width, height, 12, 12);
    g.endFill();
}

std::shared_ptr<rt::Sprite> BubbleSpeech::createTriangle()
{
    auto tail = rt::Sprite::create();
    auto& g = tail->graphics();
    // The fill starts at -4 and is drawn before a line style is set, so it has no outline and
    // covers the box's border where the two overlap. Only the two slanted sides are stroked
    // afterwards, which leaves the tail open towards the box.
    g.beginFill(0xE4F3FB, 1);
    g.moveTo(-20, -4);
    g.lineTo(0, 26);
    g.lineTo(20, -4);
    g.lineTo(-20, -4);
    g.endFill();
    g.lineStyle(3, 0x7392A1, 1, false, "normal", "", "", 3);
    g.moveTo(-20, 0);
    g.lineTo(0, 26);
    g.moveTo(20, 0);
    g.lineTo(0, 26);
    return tail;
}

void BubbleSpeech::appear()
{
    currentFrame = 0;
    auto weak = weakSelf(this);
    _frameListener = addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
        if (auto self = weak.lock())
            self->onSlideFrame();
    });
}

void BubbleSpeech::onSlideFrame()
{
    ++currentFrame;
    // Five frames of 13 move the bubble down by 65; the sixth frame ends the slide.
    if (currentFrame <= 5) {
        setY(y() + 13);
        return;
    }
    removeEventListener(rt::Event::ENTER_FRAME, _frameListener);
    if (shouldAnimate) {
        // A 50-unit message is shown for 50 * 60 = 3000 ms.
        double ms = textMessage.empty() ? 2300 : std::trunc(rt::utf16Length(textMessage) * MS_PER_CHARACTERS + 0.5);
        timerBeforeShriking = rt::Timer::create(ms, 1);
        auto weak = weakSelf(this);
        timerBeforeShriking->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            // The timer has done its work, so the destructor has nothing left to stop. The
            // callback runs when the shrinking begins, not when it ends.
            self->timerBeforeShriking.reset();
            self->shrink();
            self->runCallbackOnce();
        });
        timerBeforeShriking->start();
    } else {
        runCallbackOnce();
    }
    rt::DropShadowFilter shadow;
    shadow.distance = 3;
    shadow.angle = 45;
    shadow.blurX = 3;
    shadow.blurY = 3;
    shadow.strength = 0.5;
    setFilters({shadow});
}

void BubbleSpeech::runCallbackOnce()
{
    // The callback is taken out and cleared before it is called, so a call that comes back here
    // finds nothing to run.
    auto f = std::move(callback);
    callback = nullptr;
    if (f)
        f();
}

void BubbleSpeech::shrink()
{
    startResize(TARGET_WIDTH_MIN, TARGET_HEIGHT_MIN, true);
}

void BubbleSpeech::expand()
{
    startResize(expandedWidth, expandedHeight, false);
}

void BubbleSpeech::startResize(double width, double height, bool shrinking)
{
    // The old tap goes before the resize starts, and onResizeFrame() adds a new one at the end, so
    // taps cannot start a second resize in between.
    if (_tapListener)
        removeEventListener(rt::MouseEvent::CLICK, _tapListener);
    _tapListener = {};
    setMouseEnabled(false);
    if (textfield)
        textfield->setVisible(false);
    targetWidth = width;
    targetHeight = height;
    _shrinking = shrinking;
    currentFrame = 0;
    auto weak = weakSelf(this);
    _frameListener = addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
        if (auto self = weak.lock())
            self->onResizeFrame();
    });
}

void BubbleSpeech::onResizeFrame()
{
    ++currentFrame;
    if (currentFrame <= 5) {
        // Dividing by the frames left spreads the change evenly and makes up for earlier rounding.
        // From 605 to 185.95 the widths are 522, 438, 354, 270 and 186: trunc leaves the end less
        // than one unit from the target.
        double dw = std::trunc((targetWidth - _boxWidth) / (6 - currentFrame));
        double dh = std::trunc((targetHeight - _boxHeight) / (6 - currentFrame));
        if (background && textfield)
            drawBox(_boxWidth + dw, _boxHeight + dh);
        // The tail follows the lower edge, overlapping it by 2 as in build().
        if (triangle)
            triangle->setY(_boxHeight - 2);
        return;
    }
    removeEventListener(rt::Event::ENTER_FRAME, _frameListener);
    isShrunk = _shrinking;
    if (textfield) {
        textfield->setWidth(_boxWidth - 20);
        textfield->setHeight(_boxHeight - 20);
        textfield->setMultiline(!_shrinking);
        textfield->setWordWrap(!_shrinking);
        FontManager::setFormatedText(textfield, _shrinking ? cutTextMessage : textMessage);
        textfield->setVisible(true);
    }
    setMouseEnabled(true);
    auto weak = weakSelf(this);
    // Copied into the listener, which is replaced at the next resize, so the value stays right for
    // as long as the listener is registered.
    bool shrunk = _shrinking;
    _tapListener = addEventListener(rt::MouseEvent::CLICK, weak, [weak, shrunk] {
        if (auto self = weak.lock()) {
            if (shrunk)
                self->expand();
            else
                self->shrink();
        }
    });
}

} // namespace brimble
