/*
 * Turns a send time into a translated phrase and builds the text fields and the box that chat rows
 * share. The first arrival on the stage leads to build(), where a row calls the create methods it
 * needs. The time line's message, shown text and anchor are kept, so that refreshTime() can later
 * rewrite the line in place. The time field must be created before it is placed.
 */
#include "ui/chat/ChatElement.h"

#include "brimsdk/core/BrimApp.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "core/display/Futura.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextFormat.h"
#include "runtime/values/Text.h"

#include <cmath>
#include <cstdint>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatElement, "ui.chat::ChatElement")

namespace {

std::int32_t truncate32(double value)
{
    // NaN and infinity give 0; a fraction is cut towards zero, so -0.5 also becomes 0.
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(std::trunc(value)));
}

// The label a sibling app goes by in the time line; an app of no known label by its id.
std::string appLabel(const std::string& id)
{
    if (id == "Grandwell")
        return "Natterly";
    return id;
}

} // namespace

ChatElement::ChatElement()
{
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ChatElement::onFirstArrival()
{
    build();
}

std::string ChatElement::getDisplayedTimeFromTimestamp(double timestamp, const std::shared_ptr<brim::BrimApp>& fromApp)
{
    std::int32_t elapsed = truncate32(rt::now() / 1000 - timestamp);
    // A send time ahead of the clock gets one week added: -60 becomes 604740 seconds, which reads
    // as 7 days.
    if (elapsed < 0)
        elapsed = truncate32(static_cast<double>(elapsed) + 604800);
    std::string key;
    std::int32_t n = 0;
    // The limits leave the singular keys their own ranges, so rounding yields a plural of at least
    // 2: 129600 / 86400 + 0.5 = 2, and 91 / 60 + 0.5 is cut to 2.
    if (elapsed >= 129600) {
        key = "NB_DAYS";
        n = truncate32(elapsed / 86400.0 + 0.5);
    } else if (elapsed >= 82800) {
        key = "NB_DAY";
        n = 1;
    } else if (elapsed > 5400) {
        key = "NB_HOURS";
        n = truncate32(elapsed / 3600.0 + 0.5);
    } else if (elapsed >= 3540) {
        key = "NB_HOUR";
        n = 1;
    } else if (elapsed > 90) {
        key = "NB_MINS";
        n = truncate32(elapsed / 60.0 + 0.5);
    } else if (elapsed >= 30) {
        key = "NB_MIN";
        n = 1;
    } else {
        key = "A_FEW_MOMENTS_AGO";
    }
    std::string text = TranslationManager::getText(key);
    if (fromApp) {
        const std::string id = fromApp->id();
        // The game's own messages get no label, and the sibling app's get one only while
        // isNatterlyOut is set.
        if (id != "Brimble" && (id != "Grandwell" || GameConstants::isNatterlyOut)) {
            std::string label = rt::replaceFirst(TranslationManager::getText("CHAT_FROM_APP"), "{app}", appLabel(id));
            text = label + ", " + text;
        }
    }
    return rt::replaceFirst(text, "{nb}", std::to_string(n));
}

void ChatElement::createTimeTextfield(const std::shared_ptr<brim::BrimMessage>& message, bool isUser)
{
    _timeTextfield = rt::TextField::create();
    _timeTextfield->setName("timeTextfield");
    rt::TextFormat format;
    format.font = std::string(Futura::fontName);
    format.size = 22;
    format.kerning = true;
    format.align = isUser ? "right" : "left";
    format.color = 0x9DA4AE;
    _timeTextfield->setDefaultTextFormat(format);
    _timeTextfield->setEmbedFonts(true);
    _timeTextfield->setSelectable(false);
    _timeMessage = message;
    // Without a message the field stays empty, and refreshTime() later returns false.
    if (message) {
        _shownTime = getDisplayedTimeFromTimestamp(message->sentAt(), message->app());
        FontManager::setFormatedText(_timeTextfield, *_shownTime);
    }
    sizeTimeTextfield();
    _timeAnchorX = 0;
    _timeAnchor = TimeAnchor::Left;
    addChild(_timeTextfield);
}

void ChatElement::sizeTimeTextfield()
{
    _timeTextfield->setWidth(_timeTextfield->textWidth() + 7);
    _timeTextfield->setHeight(_timeTextfield->textHeight() + 7);
}

void ChatElement::placeTimeTextfield(double x, TimeAnchor anchor)
{
    if (!_timeTextfield)
        return;
    _timeAnchorX = x;
    _timeAnchor = anchor;
    // The measured text counts here, not the field, which is 7 units wider: a right anchor at 215
    // with text 100 wide gives x = 115.
    const double width = _timeTextfield->textWidth();
    _timeTextfield->setX(anchor == TimeAnchor::Right ? x - width : anchor == TimeAnchor::Centre ? x - width / 2 : x);
}

bool ChatElement::refreshTime()
{
    if (!_timeTextfield || !_timeMessage)
        return false;
    std::string text = getDisplayedTimeFromTimestamp(_timeMessage->sentAt(), _timeMessage->app());
    // An unset _shownTime equals no string, so a first text counts as a change.
    if (_shownTime == text)
        return false;
    _shownTime = std::move(text);
    FontManager::setFormatedText(_timeTextfield, *_shownTime);
    // The new text must be set before it is measured, and the stored anchor then keeps the same
    // edge or middle in place.
    sizeTimeTextfield();
    placeTimeTextfield(_timeAnchorX, _timeAnchor);
    return true;
}

void ChatElement::createContextBackground(double paddingY, double textHeight)
{
    _contextBackground = rt::Shape::create();
    _contextBackground->graphics().beginFill(0xC3D9E4);
    // The height follows the text: padding 5 and text 30 give 5 + 30 + 10 = 45.
    _contextBackground->graphics().drawRoundRect(0, 0, 606, std::trunc(paddingY + textHeight + 10), 30, 30);
    _contextBackground->graphics().endFill();
}

std::shared_ptr<rt::TextField> ChatElement::createContextTextfield(const std::string& text)
{
    auto field = rt::TextField::create();
    rt::TextFormat format;
    format.font = std::string(Futura::fontName);
    format.size = 22;
    format.kerning = true;
    format.align = "center";
    format.color = 0x4C626D;
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(true);
    field->setWidth(500);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setSelectable(false);
    FontManager::setFormatedText(field, text);
    field->setX(40);
    field->setY(5);
    return field;
}

} // namespace brimble
