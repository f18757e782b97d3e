/*
 * Keeps the state of a native text box shown over a stage (text, selection, look, viewport) and
 * turns simulated key presses into edits and events. Text is held as UTF-16 units and converted
 * from and to UTF-8 at the edges, so selection indices and the length limit count units, not
 * bytes. Typed input goes through typeKeys or pressReturn to insert, which filters it, replaces
 * the selection and sends the change event. Keyboard focus is one slot shared by all fields:
 * assignFocus takes it and blur gives it up. Listeners run in the middle of these methods and may
 * dispose the field, so the key methods test for that after dispatching.
 */
#include "runtime/display/StageText.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/SoftKeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextRestrict.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// A function-local static, built on first use, so one handler serves every field.
StageText::DrawHandler& drawHandler()
{
    static StageText::DrawHandler h;
    return h;
}
// The one native field that holds the keyboard.
std::weak_ptr<StageText>& focused()
{
    // Held weakly: having the focus does not keep a field alive, and a destroyed holder simply
    // reads as none.
    static std::weak_ptr<StageText> f;
    return f;
}
} // namespace

std::shared_ptr<StageText> StageText::create(StageTextInitOptions options)
{
    auto s = std::shared_ptr<StageText>(new StageText());
    s->_options = options;
    // The field keeps a handle to itself, which setStage later puts in the stage's list.
    s->_self = s;
    return s;
}

StageText::~StageText() = default;

void StageText::check() const
{
    if (_disposed)
        throw Error("Error #3694: The object was disposed by an earlier call of dispose().", 3694);
}

Rectangle StageText::viewPort() const
{
    check();
    return _viewPort;
}

void StageText::setViewPort(const Rectangle& r)
{
    check();
    // Tested before the assignment, so a refused rectangle leaves the old viewport in place. A
    // width or height of 0 is accepted.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height) || r.width < 0
        || r.height < 0)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    _viewPort = r;
}

std::string StageText::text() const
{
    check();
    return fromUtf16(_text);
}

// Replaces the whole text and puts the caret at its end. Text set this way skips the restrict
// filter and the length limit that insert applies, and sends no change event.
void StageText::setText(std::string_view t)
{
    check();
    _text = toUtf16(t);
    _anchor = _active = static_cast<int>(_text.size());
}

// Defines a getter and setter pair that refuses a disposed field and otherwise stores the value as
// given, with no range or spelling check and no event.
#define RT_STAGETEXT_PROPERTY(Type, get, set, field)                                                                   \
    Type StageText::get() const                                                                                        \
    {                                                                                                                  \
        check();                                                                                                       \
        return field;                                                                                                  \
    }                                                                                                                  \
    void StageText::set(Type v)                                                                                        \
    {                                                                                                                  \
        check();                                                                                                       \
        field = std::move(v);                                                                                          \
    }

RT_STAGETEXT_PROPERTY(std::optional<std::string>, restrict, setRestrict, _restrict)
RT_STAGETEXT_PROPERTY(std::string, softKeyboardType, setSoftKeyboardType, _softKeyboardType)
RT_STAGETEXT_PROPERTY(std::string, returnKeyLabel, setReturnKeyLabel, _returnKeyLabel)
RT_STAGETEXT_PROPERTY(bool, displayAsPassword, setDisplayAsPassword, _displayAsPassword)
RT_STAGETEXT_PROPERTY(bool, editable, setEditable, _editable)
RT_STAGETEXT_PROPERTY(std::string, fontFamily, setFontFamily, _fontFamily)
RT_STAGETEXT_PROPERTY(int, fontSize, setFontSize, _fontSize)
RT_STAGETEXT_PROPERTY(std::string, fontWeight, setFontWeight, _fontWeight)
RT_STAGETEXT_PROPERTY(std::uint32_t, color, setColor, _color)
RT_STAGETEXT_PROPERTY(std::string, textAlign, setTextAlign, _textAlign)
RT_STAGETEXT_PROPERTY(std::string, autoCapitalize, setAutoCapitalize, _autoCapitalize)
RT_STAGETEXT_PROPERTY(bool, autoCorrect, setAutoCorrect, _autoCorrect)
RT_STAGETEXT_PROPERTY(std::string, locale, setLocale, _locale)
#undef RT_STAGETEXT_PROPERTY

int StageText::maxChars() const
{
    check();
    return _maxChars;
}

// 0 means no limit, and negative values become 0. Text already longer than a new limit is not cut;
// the limit acts on later insertions.
void StageText::setMaxChars(int n)
{
    check();
    _maxChars = std::max(0, n);
}

bool StageText::multiline() const
{
    check();
    return _options.multiline;
}

bool StageText::visible() const
{
    check();
    return _visible;
}

void StageText::setVisible(bool v)
{
    check();
    _visible = v;
    // Hiding gives up the keyboard. The flag is already false here, so a focusOut listener calling
    // assignFocus gets nothing.
    if (!v && _focused)
        blur();
}

std::shared_ptr<Stage> StageText::stage() const
{
    check();
    return _stage.lock();
}

void StageText::setStage(const std::shared_ptr<Stage>& s)
{
    check();
    auto old = _stage.lock();
    _stage = s;
    if (s && s != old) {
        auto& list = s->_stageTexts;
        // Drops dead entries and an earlier entry for this field before appending, so the field is
        // listed once and returns to the end of the order. Setting the same stage again keeps its
        // place.
        std::erase_if(
            list, [this](const std::weak_ptr<StageText>& w) { return w.expired() || w.lock().get() == this; });
        list.push_back(_self);
    }
    if (!s && _focused)
        blur();
}

int StageText::selectionAnchorIndex() const
{
    check();
    return _anchor;
}

int StageText::selectionActiveIndex() const
{
    check();
    return _active;
}

// Out-of-range ends are clamped, and the anchor may lie after the active end: with 3 units of
// text, (5, 2) gives anchor 3 and active 2.
void StageText::selectRange(int anchorIndex, int activeIndex)
{
    check();
    int n = static_cast<int>(_text.size());
    _anchor = std::clamp(anchorIndex, 0, n);
    _active = std::clamp(activeIndex, 0, n);
}

void StageText::assignFocus()
{
    check();
    if (_focused || !_stage.lock() || !_visible)
        return;
    // The old holder is blurred first, so its focusOut goes out before this field's focusIn.
    if (auto other = focused().lock(); other && other.get() != this)
        other->blur();
    auto self = std::static_pointer_cast<StageText>(std::const_pointer_cast<ScriptObject>(shared_from_this()));
    // Slot and flag are set before the events, so listeners already see the field as focused.
    focused() = self;
    _focused = true;
    dispatchEvent(std::make_shared<FocusEvent>(FocusEvent::FOCUS_IN, false, false));
    dispatchEvent(std::make_shared<SoftKeyboardEvent>(SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATING, true, true));
    dispatchEvent(std::make_shared<SoftKeyboardEvent>(SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE, true, false));
}

void StageText::blur()
{
    if (!_focused)
        return;
    // Cleared before dispatching, so a listener that calls blur again returns at once instead of
    // repeating the events.
    _focused = false;
    if (focused().lock().get() == this)
        focused().reset();
    dispatchEvent(std::make_shared<FocusEvent>(FocusEvent::FOCUS_OUT, false, false));
    dispatchEvent(std::make_shared<SoftKeyboardEvent>(SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE, true, false));
}

void StageText::dismissKeyboard()
{
    check();
    blur();
}

void StageText::dispose()
{
    if (_disposed)
        return;
    // Must come before the flag is set: listeners of the focus events can then still read the
    // field, whose accessors throw once it is disposed.
    blur();
    _disposed = true;
    _stage.reset();
}

void StageText::drawViewPortToBitmapData(const std::shared_ptr<BitmapData>& bitmap)
{
    check();
    if (!bitmap)
        throw TypeError("Error #2007: Parameter bitmap must be non-null.", 2007);
    // The bitmap must match the viewport rounded down: 100.7 by 20.2 needs 100 by 20.
    if (bitmap->width() != toInt32(std::floor(_viewPort.width))
        || bitmap->height() != toInt32(std::floor(_viewPort.height)))
        throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
    // With no handler installed the bitmap is filled with opaque white.
    if (drawHandler())
        drawHandler()(*this, *bitmap);
    else
        bitmap->fillRect(bitmap->rect(), 0xFFFFFFFF);
}

void StageText::setDrawHandler(DrawHandler handler)
{
    drawHandler() = std::move(handler);
}

bool StageText::admits(char16_t u) const
{
    return !_restrict || restrictAdmits(toUtf16(*_restrict), u);
}

// Replaces the selection with the admitted units and leaves the caret after them. If none remain,
// the selected text stays and no change event is sent.
void StageText::insert(std::u16string_view units)
{
    int b = std::min(_anchor, _active), e = std::max(_anchor, _active);
    std::u16string accepted;
    for (char16_t u : units) {
        if (admits(u))
            accepted += u;
    }
    if (_maxChars > 0) {
        // The selected units are about to go, so they count as free room. With a limit of 5,
        // "hello" and units 1 to 3 selected, room is 5 - (5 - 2) = 2: inserting "abc" keeps "ab"
        // and gives "hablo", caret at 3.
        int room = _maxChars - (static_cast<int>(_text.size()) - (e - b));
        if (room <= 0)
            accepted.clear();
        else if (static_cast<int>(accepted.size()) > room)
            accepted.resize(static_cast<std::size_t>(room));
    }
    if (accepted.empty())
        return;
    _text.replace(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b), accepted);
    _anchor = _active = b + static_cast<int>(accepted.size());
    dispatchEvent(std::make_shared<Event>(Event::CHANGE, true, false));
}

void StageText::typeKeys(std::string_view text)
{
    check();
    for (char16_t u : toUtf16(text)) {
        if (u == u'\n' || u == u'\r') {
            pressReturn();
            continue;
        }
        // Lower-case letters report the key code of their capital: "a" has character code 97 and
        // key code 65. Other units use their own value for both.
        std::uint32_t key = (u >= u'a' && u <= u'z') ? u - u'a' + u'A' : u;
        dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, u, key));
        if (_disposed)
            return;
        if (_editable)
            insert(std::u16string(1, u));
        if (_disposed)
            return;
        dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, u, key));
        if (_disposed)
            return;
    }
}

// A line break is inserted only in an editable multiline field whose key down dispatch returned
// true, and it still has to pass the restrict filter and the limit. Returns the negated result of
// the key up dispatch, or false if the field was disposed on the way.
bool StageText::pressReturn()
{
    check();
    bool go = dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, 13, 13));
    if (_disposed)
        return false;
    if (go && _options.multiline && _editable)
        insert(u"\n");
    if (_disposed)
        return false;
    return !dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, 13, 13));
}

// Sends the key pair with character code 0 and leaves the text alone; the result is formed as in
// pressReturn.
bool StageText::pressNext()
{
    check();
    dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, 0, NEXT_KEY_CODE));
    if (_disposed)
        return false;
    return !dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, 0, NEXT_KEY_CODE));
}

void StageText::pressBackspace()
{
    check();
    dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, 8, 8));
    if (_disposed)
        return;
    // Read after the key down event, so a selection changed by a listener is the one deleted.
    int b = std::min(_anchor, _active), e = std::max(_anchor, _active);
    // A bare caret takes the unit before it: in "abc" with the caret at 3, b becomes 2 and "ab"
    // remains. At position 0 nothing is deleted and no change event is sent.
    if (b == e && b > 0)
        --b;
    if (_editable && b != e) {
        _text.erase(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b));
        _anchor = _active = b;
        dispatchEvent(std::make_shared<Event>(Event::CHANGE, true, false));
    }
    if (_disposed)
        return;
    dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, 8, 8));
}

} // namespace rt
