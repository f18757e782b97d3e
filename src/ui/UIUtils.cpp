/*
 * Helpers for placing, measuring and animating display objects, and for turning numbers, times and
 * texts into what the interface shows. Many work only on their arguments; the stage, its size and
 * the number formatter are shared static state, so the frame-based helpers need the stage set
 * before they are called. Text helpers shrink the font through TextFitting or in loops of their
 * own, and some then re-centre the field. Null arguments are treated in two ways: some helpers
 * return quietly, others throw the TypeError of requireNonNull.
 */
#include "ui/UIUtils.h"

#include "core/display/TextFitting.h"
#include "core/display/TextUtil.h"

#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/text/NumberFormatter.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"

#include <ctime>
#include <iostream>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::UIUtils", &UIUtils::resetForTesting};

namespace {

void requireNonNull(const void* object)
{
    if (!object)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
}

} // namespace

void UIUtils::addChildAtPosition(const std::shared_ptr<rt::DisplayObject>& displayObject,
    const std::shared_ptr<rt::DisplayObjectContainer>& container, int x, int y, double scale)
{
    if (!displayObject || !container) {
        std::cerr << "[UIUtils] - addChildAtPosition.  Could not add child to container.  Both objects must be "
                     "non-null : displayObject = "
                  << (displayObject ? "[object DisplayObject]" : "null")
                  << ", container = " << (container ? "[object DisplayObjectContainer]" : "null") << '\n';
        return;
    }
    container->addChild(displayObject);
    displayObject->setScaleX(scale);
    displayObject->setScaleY(scale);
    displayObject->setX(x);
    displayObject->setY(y);
}

void UIUtils::removeFromParent(const std::shared_ptr<rt::DisplayObject>& obj)
{
    if (!obj)
        return;
    if (auto parent = obj->parent())
        parent->removeChild(obj);
}

void UIUtils::removeChildren(
    const std::shared_ptr<rt::DisplayObjectContainer>& target, const std::shared_ptr<rt::DisplayObject>& keep)
{
    requireNonNull(target.get());
    // The index moves only past the kept child, because each removal shifts the later children
    // down by one. With children a, keep, b: a goes at index 0, keep is now at 0 and is stepped
    // over, and b goes at index 1. A null keep empties the container.
    int index = 0;
    while (index < target->numChildren()) {
        if (keep && target->getChildAt(index) == keep)
            ++index;
        else
            target->removeChildAt(index);
    }
}

void UIUtils::setDisplayObjectFromRect(const std::shared_ptr<rt::DisplayObject>& dO, const rt::Rectangle& rect)
{
    requireNonNull(dO.get());
    dO->setX(rect.x);
    dO->setY(rect.y);
    dO->setWidth(rect.width);
    dO->setHeight(rect.height);
}

void UIUtils::printRect(const std::shared_ptr<rt::DisplayObject>& view)
{
    requireNonNull(view.get());
    std::cerr << "x: " << rt::numberToString(view->x()) << " y: " << rt::numberToString(view->y())
              << " width: " << rt::numberToString(view->width()) << " height: " << rt::numberToString(view->height())
              << '\n';
}

std::shared_ptr<rt::Shape> UIUtils::createDefaultBackground(std::uint32_t backgroundColor)
{
    auto shape = rt::Shape::create();
    // A colour of 0 selects the default, so black cannot be asked for as 0x000000 here. The
    // rectangle takes the stage size at the time of the call and does not follow a later change.
    shape->graphics().beginFill(backgroundColor == 0 ? 0xE8F0F4 : backgroundColor, 1);
    shape->graphics().drawRect(0, 0, stageWidth, stageHeight);
    shape->graphics().endFill();
    shape->setCacheAsBitmap(true);
    return shape;
}

std::shared_ptr<rt::Shape> UIUtils::createPaddingShape(double yPosition)
{
    // The rectangle has zero alpha, so nothing is seen, yet it counts towards the bounds of its
    // container and stretches them down to yPosition + 1.
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0, 0);
    shape->graphics().drawRect(0, yPosition, 1, 1);
    shape->graphics().endFill();
    shape->setCacheAsBitmap(true);
    return shape;
}

void UIUtils::delayWithFrames(std::function<void()> callback, int frames)
{
    requireNonNull(stage.get());
    auto counter = std::make_shared<int>(0);
    // The listener has to remove itself, but its id exists only once addEventListener has
    // returned, so the lambda shares a holder that is filled afterwards.
    auto id = std::make_shared<rt::ListenerId>();
    std::weak_ptr<rt::Stage> weakStage = stage;
    // Zero and negative counts become 1, so the callback waits for at least one ENTER_FRAME.
    int target = std::max(1, frames);
    *id = stage->addEventListener(rt::Event::ENTER_FRAME, [counter, id, weakStage, target, callback]() {
        // With frames = 3 the counts 1 and 2 return here and 3 goes on to remove the listener and
        // run the callback. Removal comes first, so the callback may schedule another delay.
        if (++*counter != target)
            return;
        if (auto s = weakStage.lock())
            s->removeEventListener(rt::Event::ENTER_FRAME, *id);
        if (callback)
            callback();
    });
}

void UIUtils::takeScreenshot(
    const std::shared_ptr<rt::Sprite>& source, std::function<void(const std::shared_ptr<rt::BitmapData>&)> callback)
{
    requireNonNull(source.get());
    requireNonNull(stage.get());
    // Drawn before the source is hidden and before the flash goes up, as the picture must show the
    // one and not the other. Areas the source does not paint stay transparent.
    auto bitmapData = rt::BitmapData::create(stageWidth, stageHeight, true, 0x00FFFFFF);
    bitmapData->draw(*source);
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", false);
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundCamera);
    auto counter = std::make_shared<int>(1);
    auto flash = rt::Shape::create();
    flash->graphics().beginFill(0xFFFFFF, 1);
    flash->graphics().drawRect(0, 0, stageWidth, stageHeight);
    flash->graphics().endFill();
    // The bitmap stands in for the source while the flash fades. It is added first, so the flash
    // lies above it.
    source->setVisible(false);
    for (const std::shared_ptr<rt::DisplayObject>& top :
        {std::static_pointer_cast<rt::DisplayObject>(bitmap), std::static_pointer_cast<rt::DisplayObject>(flash)}) {
        stage->addChild(top);
        top->setX(0);
        top->setY(0);
    }
    auto id = std::make_shared<rt::ListenerId>();
    std::weak_ptr<rt::Stage> weakStage = stage;
    std::weak_ptr<rt::Sprite> weakSource = source;
    // Held by the flash, which the stage holds until the fade ends: the listener lives as long
    // as the flash is shown.
    *id = stage->addEventListener(rt::Event::ENTER_FRAME, std::weak_ptr<rt::Shape>(flash),
        [id, counter, flash = std::weak_ptr<rt::Shape>(flash), bitmap = std::weak_ptr<rt::Bitmap>(bitmap), weakStage,
            weakSource, bitmapData, callback]() {
            // Locking keeps the flash alive to the end of this run, although removeChild below
            // drops the stage's hold on it.
            auto shown = flash.lock();
            auto s = weakStage.lock();
            if (!shown || !s)
                return;
            // After n frames the alpha is 1 - n(n + 1) / 500: 0.16 after 20 frames and about 0.08
            // after 21, the first value not above 0.1, so the fade lasts 21 frames.
            shown->setAlpha(shown->alpha() - *counter / 250.0);
            ++*counter;
            if (shown->alpha() > 0.1)
                return;
            if (s->contains(shown))
                s->removeChild(shown);
            if (auto b = bitmap.lock(); b && s->contains(b))
                s->removeChild(b);
            if (auto src = weakSource.lock())
                src->setVisible(true);
            s->removeEventListener(rt::Event::ENTER_FRAME, *id);
            if (callback)
                callback(bitmapData);
        });
}

void UIUtils::addHoverListener(const std::shared_ptr<rt::InteractiveObject>& button,
    std::function<void(const std::shared_ptr<rt::InteractiveObject>&, bool)> listener, bool)
{
    requireNonNull(button.get());
    // The button holds these listeners, so capturing it strongly would form a cycle that keeps it
    // alive.
    std::weak_ptr<rt::InteractiveObject> weakButton = button;
    button->addEventListener(rt::MouseEvent::ROLL_OVER, [weakButton, listener]() {
        if (auto b = weakButton.lock())
            listener(b, true);
    });
    button->addEventListener(rt::MouseEvent::ROLL_OUT, [weakButton, listener]() {
        if (auto b = weakButton.lock())
            listener(b, false);
    });
}

std::function<void()> UIUtils::triggerClick(const std::shared_ptr<rt::EventDispatcher>& b)
{
    // The null check runs when the returned function is called, not when it is made. Until it is
    // dropped, the function keeps the object alive.
    return [b]() {
        requireNonNull(b.get());
        b->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true, false));
    };
}

std::function<void()> UIUtils::switchFocusTo(const std::shared_ptr<rt::InteractiveObject>& newFocus)
{
    return [newFocus]() {
        requireNonNull(stage.get());
        stage->setFocus(newFocus);
    };
}

UIUtils::PictureCallback UIUtils::loadRectangularPicture(int width, int height)
{
    return [width, height](
               const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container) {
        if (!container)
            return;
        auto target = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container);
        if (!target)
            throw rt::TypeError("Type Coercion failed: cannot convert to flash.display.DisplayObjectContainer.", 1034);
        auto bitmap = rt::Bitmap::create(bitmapData, "auto", true);
        // Width and height are set independently, so a picture of other proportions is stretched:
        // a 200 by 100 image in a 50 by 50 slot is scaled to a quarter across and a half down.
        bitmap->setWidth(width);
        bitmap->setHeight(height);
        target->addChild(bitmap);
    };
}

UIUtils::PictureCallback UIUtils::loadPicture(int size)
{
    return loadRectangularPicture(size, size);
}

bool UIUtils::autosize(const std::shared_ptr<rt::TextField>& txt)
{
    if (!txt)
        return false;
    return TextFitting::shrink(*txt, false).reduced;
}

rt::Value UIUtils::autosizeReturnSize(const std::shared_ptr<rt::TextField>& txt)
{
    requireNonNull(txt.get());
    return rt::Value(TextFitting::shrink(*txt, false).size);
}

void UIUtils::autosizeAndCenter(const std::shared_ptr<rt::TextField>& txt)
{
    if (!txt)
        return;
    // Text that already fits keeps its position.
    if (TextFitting::shrink(*txt, true).reduced)
        verticalCenterTextfield(txt);
}

bool UIUtils::truncate(const std::shared_ptr<rt::TextField>& txt)
{
    if (!txt)
        return false;
    TextFitting::Box box = TextFitting::box(*txt, false);
    // The kept text is tracked apart from the shown text, so that the dots are not cut in place of
    // letters. Hello becomes Hell..., then Hel..., one UTF-16 unit shorter each pass, until both
    // measures fit; if nothing fits, the dots alone remain.
    std::string kept = txt->text();
    bool cut = false;
    while (!kept.empty() && (txt->textWidth() > box.maxWidth || txt->textHeight() > box.maxHeight)) {
        kept = rt::utf16Substring(kept, 0, static_cast<double>(rt::utf16Length(kept)) - 1);
        txt->setText(kept + "...");
        cut = true;
    }
    return cut;
}

void UIUtils::reduceFontSizeIfWidthTooBig(const std::shared_ptr<rt::TextField>& textfield, int maxIteration)
{
    if (!textfield)
        return;
    rt::TextFormat format = textfield->defaultTextFormat();
    double size = format.size.value_or(12);
    // Each pass takes 2 points off, and maxIteration bounds the total: from size 20 with 3 passes
    // it stops at 14 even if the text is still too wide. The 0.98 leaves a small margin inside the
    // field.
    for (int pass = 0; pass < maxIteration && textfield->textWidth() > textfield->width() * 0.98; ++pass) {
        size -= 2;
        format.size = size;
        textfield->setTextFormat(format);
    }
}

bool UIUtils::reduceFontSizeIfHeightTooBig(const std::shared_ptr<rt::TextField>& textfield, int maxIteration)
{
    if (!textfield)
        return false;
    rt::TextFormat format = textfield->defaultTextFormat();
    double size = format.size.value_or(12);
    bool reduced = false;
    for (int pass = 0; pass < maxIteration && textfield->textHeight() > textfield->height(); ++pass) {
        size -= 2;
        format.size = size;
        textfield->setTextFormat(format);
        reduced = true;
    }
    return reduced;
}

bool UIUtils::limitTextFieldLineCount(const std::shared_ptr<rt::TextField>& textfield, int lines)
{
    if (!textfield)
        return false;
    rt::TextFormat format = textfield->getTextFormat();
    double size = format.size.value_or(textfield->defaultTextFormat().size.value_or(12));
    bool reduced = false;
    // A field that does not wrap holds its one line whole only inside its width and gutters.
    auto tooWide = [&textfield] {
        // The 4 is a two-pixel gutter on both sides: a text 97 wide in a field 100 wide needs 101
        // and counts as too wide.
        return !textfield->wordWrap() && textfield->autoSize() == "none"
            && textfield->textWidth() + 4 > textfield->width();
    };
    while ((textfield->numLines() > lines || tooWide()) && size > TextFitting::MIN_FONT_SIZE) {
        // The fraction is dropped before a point is taken off, so 13.5 leads to 12 if the minimum
        // allows it. Reaching the minimum ends the loop even when the text still does not fit.
        size = std::max(TextFitting::MIN_FONT_SIZE, std::trunc(size) - 1);
        format.size = size;
        textfield->setTextFormat(format);
        reduced = true;
    }
    return reduced;
}

void UIUtils::setNumberOfLinesToSpaces(const std::shared_ptr<rt::TextField>& textField)
{
    requireNonNull(textField.get());
    // Allows one line per word: NEW HIGH SCORE has two spaces and may take three lines.
    limitTextFieldLineCount(textField, countSubstrings(textField->text(), " ") + 1);
    verticalCenterTextfield(textField);
}

void UIUtils::setTextSize(const std::shared_ptr<rt::TextField>& textfield, int size)
{
    requireNonNull(textfield.get());
    rt::TextFormat format = textfield->defaultTextFormat();
    format.size = size;
    textfield->setTextFormat(format);
}

void UIUtils::underline(const std::shared_ptr<rt::TextField>& textfield)
{
    requireNonNull(textfield.get());
    rt::TextFormat format = textfield->defaultTextFormat();
    format.underline = true;
    textfield->setTextFormat(format);
}

void UIUtils::verticalCenterTextfield(const std::shared_ptr<rt::TextField>& textfield)
{
    requireNonNull(textfield.get());
    TextFitting::verticalCenter(*textfield);
}

void UIUtils::verticalCenterTextfieldWithSibling(
    const std::shared_ptr<rt::TextField>& textfield, const std::shared_ptr<rt::DisplayObject>& sibling)
{
    // Both must share a parent, because y is measured in the parent's coordinates.
    if (!textfield || !sibling || !textfield->parent() || textfield->parent() != sibling->parent())
        return;
    double size = textfield->defaultTextFormat().size.value_or(12);
    // The text's height is estimated as lines times font size. A sibling at y 10 with height 40
    // and one line of size 20 give 10 + (40 - 20) * 0.5 = 20.
    textfield->setY(sibling->y() + (sibling->height() - textfield->numLines() * size) * 0.5);
}

void UIUtils::baseAlignTextfield(const std::shared_ptr<rt::TextField>& textfield, int textfieldHeight)
{
    requireNonNull(textfield.get());
    // Puts the bottom edge where a field of textfieldHeight would have it: at y 100, with 40 given
    // and a real height of 30, y becomes 110 and the bottom is at 140. The move starts from the
    // current y, so a second call shifts the field again.
    textfield->setY(textfield->y() + textfieldHeight - textfield->height());
}

std::string UIUtils::getFormattedNumber(double num)
{
    // Made on the first call, from the locale current at that moment, and reused afterwards; en-US
    // is used if that locale is not a string.
    if (!formatter) {
        rt::Value locale = TranslationManager::getCurrentGrandoLocale();
        formatter = std::make_shared<rt::NumberFormatter>(locale.isString() ? locale.toString() : std::string("en-US"));
        formatter->setFractionalDigits(0);
    }
    return formatter->formatNumber(num);
}

std::string UIUtils::formatAmount(std::string_view amount)
{
    // Digits with whole groups of three after them to the end: a scan from the end, not a
    // look-ahead pattern, so a long text costs no recursion.
    std::string text(amount);
    std::size_t runEnd = text.size();
    std::size_t runStart = runEnd;
    while (runStart > 0 && text[runStart - 1] >= '0' && text[runStart - 1] <= '9')
        --runStart;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A comma follows a digit when the digits still to come are a multiple of three but not
        // zero. In 1234567 six remain after the 1 and three after the 4, giving 1,234,567. Only
        // digits at the very end are grouped, so $1234 becomes $1,234 and 1234 pts stays
        // unchanged.
        if (i >= runStart && i + 1 < runEnd && (runEnd - i - 1) % 3 == 0)
            out += ',';
    }
    return out;
}

std::string UIUtils::formatTime(int value)
{
    int hours = value / 3600;
    int minutes = (value - hours * 3600) / 60;
    int seconds = value - hours * 3600 - minutes * 60;
    // The unit letters are the interface language's own (h, m and s in English), as the
    // countdowns write them.
    auto unit = [](int n, const char* key) { return std::to_string(n) + TranslationManager::getText(key); };
    // Two units are shown: in English 125 gives 2m 5s, while 3725 gives 1h 2m and its 5 seconds
    // are left out.
    if (hours <= 0)
        return unit(minutes, "ONE_LETTER_MINUTE") + " " + unit(seconds, "ONE_LETTER_SECOND");
    return unit(hours, "ONE_LETTER_HOUR") + " " + unit(minutes, "ONE_LETTER_MINUTE");
}

std::string UIUtils::replaceAll(std::string_view value, std::string_view fnd, std::string_view rpl)
{
    std::vector<std::string> pieces = rt::split(value, fnd);
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The replacement goes between pieces only and is not searched again, so it may contain
        // the text it replaces.
        if (i)
            out += rpl;
        out += pieces[i];
    }
    return out;
}

int UIUtils::countSubstrings(std::string_view s, std::string_view letter)
{
    // The game counts plain characters (spaces); a pattern without regular-expression
    // metacharacters matches itself, which is all a literal scan needs to do.
    if (letter.empty())
        return 0;
    int count = 0;
    // Matches do not overlap, since the search resumes after the whole match: aa is found once in
    // aaa.
    for (std::size_t at = s.find(letter); at != std::string_view::npos; at = s.find(letter, at + letter.size()))
        ++count;
    return count;
}

std::string UIUtils::limitStringLength(std::string_view string, int length)
{
    if (static_cast<double>(rt::utf16Length(string)) > length)
        return rt::utf16Substr(string, 0, length - 2) + "...";
    return std::string(string);
}

rt::Value UIUtils::intToRoman(int i)
{
    std::string numeral = TextUtil::romanLevel(i);
    return numeral.empty() ? rt::Value::null() : rt::Value(numeral);
}

int UIUtils::getTargetFrame(int currentValue, int maxValue, int maxFrame)
{
    // A maximum of 0 has no progress to show.
    if (maxValue == 0)
        return 0;
    // Frames count from 1: a value of 0 gives frame 1 and a value equal to the maximum gives
    // maxFrame. With 101 frames, 25 of 50 gives 100 * 25 / 50 + 1 = 51. The double keeps the
    // product from overflowing an int.
    return rt::toInt32((static_cast<double>(maxFrame) - 1) * currentValue / maxValue + 1);
}

void UIUtils::displayMonthAndWeekFromNextSundayTimestamp(
    const std::shared_ptr<rt::TextField>& textfield, int weekOffset, double timestampNextSunday)
{
    // The timestamp is in milliseconds and weekOffset counts weeks back, so 2 takes off 14 days.
    // The arithmetic is in double because four weeks, 2419200000 ms, no longer fit in a 32-bit
    // int.
    double t = timestampNextSunday - static_cast<double>(weekOffset) * 7 * 86400000;
    std::time_t seconds = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm local {};
    localtime_r(&seconds, &local);
    auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    std::string text = TranslationManager::getText("STATS_WEEK");
    text = rt::replaceFirst(text, "{day}", twoDigits(local.tm_mday));
    // The field tm_mon counts from 0, so January needs the + 1 to read 01.
    text = rt::replaceFirst(text, "{month}", twoDigits(local.tm_mon + 1));
    FontManager::setFormatedText(textfield, text);
}

void UIUtils::resetForTesting()
{
    scaleRatio = std::numeric_limits<double>::quiet_NaN();
    stage.reset();
    stageWidth = 0;
    stageHeight = 0;
    // Dropping the formatter makes the next getFormattedNumber read the locale again.
    formatter.reset();
}

} // namespace brimble
