/*
 * Puts a native StageText input in the place of a drawn text field and keeps it in a registry
 * under an identifier, where later calls find it or dispose of it. The size is scaled when set,
 * and render() turns position and size into the input's view port. Arriving on the stage attaches
 * and shows the input, leaving hides and detaches it, and freezing hides it, with a bitmap in its
 * place if asked. Native events reach the field through weak pointers and go on to the parent clip
 * and the callbacks.
 */
#include "ui/NativeText.h"

#include "core/log/Logger.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Function.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"

#include <cctype>

namespace brimble {

namespace {

constexpr std::uint32_t FOCUS_TEXT_COLOR = 0x4C626D;
constexpr int DISPOSED_ERROR = 3694;

// Holds the fields by shared pointer, so one stays alive until it is disposed by identifier or the
// registry is reset, even when no parent has it.
NativeText::Instances& instances()
{
    static NativeText::Instances registry;
    static const rt::testing::ResetOnce resetRegistration {"brimble::NativeText", &NativeText::resetForTesting};
    return registry;
}

struct DeviceFlags {
    bool known {false};
    bool buggy {false};
};

DeviceFlags& deviceFlags()
{
    static DeviceFlags flags;
    static const rt::testing::ResetOnce resetRegistration {"brimble::NativeText", &NativeText::resetForTesting};
    return flags;
}

void callValue(const rt::Value& value)
{
    if (const auto* fn = value.referenceOrNull()) {
        if (auto function = std::dynamic_pointer_cast<rt::Function>(*fn))
            function->call();
    }
}

} // namespace

std::shared_ptr<NativeText> NativeText::create(unsigned numberOfLines)
{
    return std::shared_ptr<NativeText>(new NativeText(numberOfLines));
}

NativeText::NativeText(unsigned numberOfLines)
    : _scaleRatio(std::nan(""))
    , _numberOfLines(numberOfLines)
{
    // One line or several is settled at creation: a count of 1 gives a single-line input, 2 or
    // more a multi-line one.
    st = rt::StageText::create(rt::StageTextInitOptions {numberOfLines > 1});
}

NativeText::~NativeText() = default;

// The size setters multiply by _scaleRatio, which starts as NaN, so the ratio must be set before
// this runs.
void NativeText::takePlaceOf(rt::TextField& toReplace)
{
    setX(toReplace.x());
    setY(toReplace.y());
    setWidth(toReplace.width());
    setHeight(toReplace.height());
    setText(toReplace.text());
}

// An identifier already registered gives back its field untouched, and the other arguments are
// ignored, even a null toReplace. Only a new identifier builds a field, hides the original and
// adds the new one to the same parent, if there is one.
std::shared_ptr<NativeText> NativeText::replaceInstance(const std::shared_ptr<rt::TextField>& toReplace,
    const std::string& identifier, FocusCallback onFocus, const rt::Value& properties,
    const std::optional<rt::TextFormat>& tFormat, int lineCount, bool forceListeners)
{
    if (auto existing = findIn(instances(), identifier))
        return existing;
    if (!toReplace)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    // Raised to at least 1 before the cast, since a negative count would turn into a huge unsigned
    // one.
    auto field = create(static_cast<unsigned>(std::max(1, lineCount)));
    field->_scaleRatio = UIUtils::scaleRatio;
    field->takePlaceOf(*toReplace);
    field->setTextFormat(tFormat ? *tFormat : toReplace->getTextFormat(-1, -1));
    field->onFocus = std::move(onFocus);
    // Comes after the text and the format, so a property given here wins over what was copied from
    // the original.
    field->setProperties(properties);
    toReplace->setVisible(false);
    if (auto parent = toReplace->parent())
        parent->addChild(field);
    // Unforced, the field takes up just those of the three events that the original has listeners
    // for at this moment, so they must be added to it beforehand; its text input is matched by the
    // native key-up.
    if (forceListeners)
        field->setupEventListeners(true, true, true);
    else
        field->setupEventListeners(toReplace->hasEventListener(rt::FocusEvent::FOCUS_IN),
            toReplace->hasEventListener(rt::FocusEvent::FOCUS_OUT),
            toReplace->hasEventListener(rt::TextEvent::TEXT_INPUT));
    instances().emplace_back(identifier, field);
    return field;
}

std::shared_ptr<NativeText> NativeText::findIn(const Instances& registry, std::string_view identifier)
{
    for (const auto& [id, field] : registry) {
        if (id == identifier)
            return field;
    }
    return nullptr;
}

std::shared_ptr<NativeText> NativeText::getById(std::string_view identifier)
{
    return findIn(instances(), identifier);
}

void NativeText::dispose(std::string_view identifier)
{
    disposeIn(instances(), identifier);
}

void NativeText::disposeIn(Instances& registry, std::string_view identifier)
{
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->first != identifier)
            continue;
        // This copy keeps the field alive once the registry entry is erased. It leaves its parent
        // before its input is disposed, because onLeave() skips a disposed input.
        auto field = it->second;
        if (field->parent())
            UIUtils::removeFromParent(field);
        else
            Logger::warn("NativeText dispose()", "NativeText instance (" + std::string(identifier) + ") was orphaned.");
        field->dispose();
        registry.erase(it);
        return;
    }
}

std::vector<std::shared_ptr<NativeText>> NativeText::retrieveByScreen(std::string_view screenClass)
{
    return retrieveIn(instances(), screenClass);
}

std::vector<std::shared_ptr<NativeText>> NativeText::retrieveIn(const Instances& registry, std::string_view screenClass)
{
    std::vector<std::shared_ptr<NativeText>> found;
    // Drops any namespace: "brimble::HomeScreen" is looked for as "HomeScreen".
    std::string_view bare = screenClass;
    if (auto colons = bare.rfind("::"); colons != std::string_view::npos)
        bare = bare.substr(colons + 2);
    for (const auto& [id, field] : registry) {
        // The bare name with at least one more character after it, anywhere in the identifier.
        std::size_t at = id.find(bare);
        // So "HomeScreen" finds "HomeScreenName" but not "HomeScreen" itself; an empty class finds
        // every field.
        if (screenClass.empty() || (at != std::string::npos && at + bare.size() < id.size()))
            found.push_back(field);
    }
    return found;
}

bool NativeText::isBuggyFor(std::string_view deviceModel, std::string_view osVersion)
{
    // The leading number of the version, not its text: "9.3" sorts above "13" as text.
    std::size_t digits = 0;
    while (digits < osVersion.size() && std::isdigit(static_cast<unsigned char>(osVersion[digits])))
        ++digits;
    // "13.5" gives 13 and is not above the limit, "14.1" gives 14 and is; a version with no
    // leading digit counts as 0.
    double major = digits ? rt::parseFloat(osVersion.substr(0, digits)) : 0;
    return deviceModel.find("Amazon") != std::string_view::npos || major > 13;
}

bool NativeText::isBuggy()
{
    DeviceFlags& flags = deviceFlags();
    // Asked of the device once, then kept until the reset.
    if (!flags.known) {
        auto& capabilities = AirCapabilities::instance();
        flags.buggy = isBuggyFor(capabilities.getDeviceModel(), capabilities.getOSVersion());
        flags.known = true;
    }
    return flags.buggy;
}

void NativeText::resetForTesting()
{
    for (auto& [id, field] : instances()) {
        if (!field->st->disposed())
            field->st->dispose();
    }
    instances().clear();
    deviceFlags() = {};
}

void NativeText::setProperties(const rt::Value& properties)
{
    if (!properties.isObject())
        return;
    rt::StageText& input = *st;
    // Options are applied in the order the entries come, and an unknown one is logged and skipped.
    // A null restrict lifts the limit, and fontSize is taken as it stands, without the scaling a
    // text format gets.
    for (const auto& [name, value] : properties.asObject()->entries()) {
        if (name == "softKeyboardType")
            input.setSoftKeyboardType(value.toString());
        else if (name == "returnKeyLabel")
            input.setReturnKeyLabel(value.toString());
        else if (name == "displayAsPassword")
            input.setDisplayAsPassword(value.toBoolean());
        else if (name == "restrict")
            input.setRestrict(value.isNullish() ? std::nullopt : std::optional<std::string>(value.toString()));
        else if (name == "maxChars")
            input.setMaxChars(value.toInt32());
        else if (name == "editable")
            input.setEditable(value.toBoolean());
        else if (name == "fontFamily")
            input.setFontFamily(value.toString());
        else if (name == "fontSize")
            input.setFontSize(value.toInt32());
        else if (name == "fontWeight")
            input.setFontWeight(value.toString());
        else if (name == "color")
            input.setColor(value.toUint32());
        else if (name == "textAlign")
            input.setTextAlign(value.toString());
        else if (name == "autoCapitalize")
            input.setAutoCapitalize(value.toString());
        else if (name == "autoCorrect")
            input.setAutoCorrect(value.toBoolean());
        else if (name == "locale")
            input.setLocale(value.toString());
        else if (name == "text")
            input.setText(value.toString());
        else if (name == "visible")
            input.setVisible(value.toBoolean());
        else
            Logger::warn("NativeText.setProperties", "The native input has no option " + name.str());
    }
}

void NativeText::assignFocus()
{
    st->assignFocus();
}
std::string NativeText::text() const
{
    return st->text();
}
void NativeText::setText(std::string_view value)
{
    st->setText(value);
}
int NativeText::maxChars() const
{
    return st->maxChars();
}
void NativeText::setMaxChars(int value)
{
    st->setMaxChars(value);
}
void NativeText::setTextColor(std::uint32_t value)
{
    st->setColor(value);
}

void NativeText::setTextFormat(const rt::TextFormat& value)
{
    _textFormat = value;
    applyFormat();
}

void NativeText::applyFormat()
{
    if (!_textFormat)
        return;
    const rt::TextFormat& f = *_textFormat;
    if (f.font && !f.font->empty())
        st->setFontFamily(*f.font);
    // Size 0 counts as unset. At a ratio of 1.5 a size of 15 becomes 22.5 and is cut to 22.
    if (f.size && *f.size != 0)
        st->setFontSize(rt::toInt32(*f.size * _scaleRatio));
    // A colour of 0 counts as none.
    if (f.color && *f.color != 0)
        st->setColor(*f.color);
    if (f.align && !f.align->empty())
        st->setTextAlign(*f.align);
    render();
}

void NativeText::setWidth(double value)
{
    // Cut to whole units, with a negative result raised to 0 before the unsigned cast: 100.5 at a
    // ratio of 2 gives 201, -10 gives 0.
    _width = static_cast<unsigned>(std::max(0, rt::toInt32(_scaleRatio * value)));
    render();
}

void NativeText::setHeight(double value)
{
    _height = static_cast<unsigned>(std::max(0, rt::toInt32(_scaleRatio * value)));
    render();
}

void NativeText::render()
{
    auto p = parent();
    if (!p || st->disposed())
        return;
    // The position is in the parent's coordinates, so the parent converts it; _width and _height
    // are already scaled.
    rt::Point at = p->localToGlobal({x(), y()});
    st->setViewPort(rt::Rectangle(rt::toInt32(at.x), rt::toInt32(at.y), _width, _height));
}

void NativeText::setForceLowerCase(bool value)
{
    // The listener's id doubles as the on/off mark, 0 meaning off, so asking twice for the same
    // state adds or removes nothing.
    if (value && !_lowerCaseListener) {
        std::weak_ptr<NativeText> weak = weakSelf(this);
        _lowerCaseListener = st->addEventListener(rt::Event::CHANGE, weak, [weak] {
            if (auto field = weak.lock())
                field->toLowerCase();
        });
    } else if (!value && _lowerCaseListener) {
        st->removeEventListener(rt::Event::CHANGE, _lowerCaseListener);
        _lowerCaseListener = 0;
    }
}

void NativeText::toLowerCase()
{
    // The listener is off while the text is set, so that a change raised by setText() cannot bring
    // control back here.
    setForceLowerCase(false);
    // Read before the text is replaced, so that the caret or selection can be put back where it
    // was.
    int anchor = st->selectionAnchorIndex();
    int active = st->selectionActiveIndex();
    setText(rt::toLowerCase(text()));
    st->selectRange(anchor, active);
    setForceLowerCase(true);
}

void NativeText::dispose()
{
    st->dispose();
}

void NativeText::freeze(bool replaceWithBitmaps)
{
    if (_frozen || st->disposed())
        return;
    // With no area there is nothing to draw; the field is not marked frozen, so a later call can
    // still freeze it.
    rt::Rectangle viewport = st->viewPort();
    if (viewport.width == 0 || viewport.height == 0)
        return;
    _frozen = true;
    if (replaceWithBitmaps && st->stage()) {
        auto pixels
            = rt::BitmapData::create(rt::toInt32(viewport.width), rt::toInt32(viewport.height), true, 0x00000000);
        st->drawViewPortToBitmapData(pixels);
        _snapshot = rt::Bitmap::create(pixels, "auto", false);
        _snapshot->setX(0);
        _snapshot->setY(0);
        // The pixels are in scaled units, so the bitmap is brought back to display units: 200 at a
        // ratio of 2 stands 100 wide.
        _snapshot->setWidth(_width / _scaleRatio);
        _snapshot->setHeight(_height / _scaleRatio);
        addChild(_snapshot);
    } else {
        _snapshot = nullptr;
    }
    st->setVisible(false);
}

void NativeText::unfreeze()
{
    try {
        if (!_frozen)
            return;
        // Cleared before the input is touched, so an input that throws below because it is
        // disposed does not leave the field frozen.
        _frozen = false;
        if (_snapshot) {
            UIUtils::removeFromParent(_snapshot);
            _snapshot = nullptr;
        }
        st->setVisible(true);
    } catch (const rt::Error& e) {
        if (e.errorID() == DISPOSED_ERROR)
            Logger::warn(
                "Couldn't set StageText visible on NativeText.unfreeze because the StageText was already disposed");
        else
            Logger::error(e.what());
    }
}

void NativeText::setupEventListeners(bool focusIn, bool focusOut, bool keyUp)
{
    // The listeners hold the field weakly, so they do not keep it alive, and an event that comes
    // after it is gone does nothing.
    std::weak_ptr<NativeText> weak = weakSelf(this);
    if (focusIn) {
        st->addEventListener(rt::FocusEvent::FOCUS_IN, weak, [weak] {
            if (auto field = weak.lock())
                field->onFocusIn();
        });
    }
    if (focusOut) {
        st->addEventListener(rt::FocusEvent::FOCUS_OUT, weak, [weak] {
            if (auto field = weak.lock())
                field->onFocusOut();
        });
    }
    if (keyUp) {
        st->addEventListener(rt::KeyboardEvent::KEY_UP, weak, [weak](rt::KeyboardEvent& event) {
            if (auto field = weak.lock())
                field->onTextInput(event);
        });
    }
    st->addEventListener(rt::Event::CHANGE, weak, [weak] {
        if (auto field = weak.lock())
            field->onChange();
    });
}

std::shared_ptr<rt::MovieClip> NativeText::getParentAsMovieClip() const
{
    return std::dynamic_pointer_cast<rt::MovieClip>(parent());
}

void NativeText::onFocusIn()
{
    auto clip = getParentAsMovieClip();
    // Switching defaultEventBehavior off leaves the clip and the text alone; onFocus still runs.
    if (clip && defaultEventBehavior) {
        // Works once: the flag is taken down, so that text typed since is not wiped on the next
        // focus.
        if (clip->getMember("removeTextOnFocus").toBoolean()) {
            setText("");
            clip->setMember("removeTextOnFocus", false);
        }
        clip->gotoAndStop("clicked");
        setTextColor(FOCUS_TEXT_COLOR);
    }
    if (onFocus)
        onFocus(weakSelf(this).lock());
}

void NativeText::onFocusOut()
{
    auto clip = getParentAsMovieClip();
    if (clip && defaultEventBehavior)
        clip->gotoAndStop("normal");
    if (onFocusOutCallback)
        onFocusOutCallback(weakSelf(this).lock());
}

void NativeText::onTextInput(rt::KeyboardEvent& event)
{
    // Key code 13 is Enter. Other keys keep their default handling.
    if (event.keyCode != 13 && event.keyCode != rt::StageText::NEXT_KEY_CODE)
        return;
    if (auto clip = getParentAsMovieClip())
        callValue(clip->getMember("onEnterPressed"));
    event.preventDefault();
}

void NativeText::onChange()
{
    if (onChangeCallback)
        onChangeCallback();
}

void NativeText::onArrive()
{
    if (st->disposed())
        return;
    // The stage comes first, then showing, which unfreeze() does itself, and last the view port,
    // worked out from where the parent now stands.
    st->setStage(stage());
    if (_frozen)
        unfreeze();
    else
        st->setVisible(true);
    render();
}

void NativeText::onLeave()
{
    // A disposed input has nothing left to hide.
    if (st->disposed())
        return;
    // The input is hidden and detached but not disposed, so onArrive() can show the same one
    // again.
    st->setVisible(false);
    st->setStage(nullptr);
}

} // namespace brimble
