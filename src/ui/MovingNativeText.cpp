/*
 * Puts native text fields in the place of drawn ones and forwards their stage text's events to
 * optional callbacks. replaceInstance copies the look of a TextField, hides it, wires the
 * listeners and files the new field under an identifier; lookup, disposal and listing then work on
 * that registry through helpers inherited from NativeText. The callbacks are read when an event
 * comes, so an owner can set or change them after the field is created.
 */
#include "ui/MovingNativeText.h"

#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/SoftKeyboardEvent.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "ui/UIUtils.h"

namespace brimble {

namespace {

NativeText::Instances& instances()
{
    // An entry shares ownership of its field, so a registered field lives on even when nothing
    // else holds it.
    static NativeText::Instances registry;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::MovingNativeText", &MovingNativeText::resetForTesting};
    return registry;
}

} // namespace

std::shared_ptr<MovingNativeText> MovingNativeText::create(unsigned numberOfLines)
{
    return std::shared_ptr<MovingNativeText>(new MovingNativeText(numberOfLines));
}

std::shared_ptr<MovingNativeText> MovingNativeText::replaceInstance(const std::shared_ptr<rt::TextField>& toReplace,
    const std::string& identifier, FocusCallback onFocus, const rt::Value& properties, double scaleRatio)
{
    // A known identifier gets its field back as it is: the remaining arguments are ignored, even a
    // null toReplace.
    if (auto existing = getById(identifier))
        return existing;
    if (!toReplace)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    auto field = create(1);
    field->_scaleRatio = scaleRatio == 0 ? UIUtils::scaleRatio : scaleRatio;
    field->takePlaceOf(*toReplace);
    field->setTextFormat(toReplace->getTextFormat(-1, -1));
    field->st->setAutoCorrect(false);
    field->onFocus = std::move(onFocus);
    // Applied after the copied format and the autocorrect setting, so what the caller's properties
    // set has the last word.
    field->setProperties(properties);
    toReplace->setVisible(false);
    // An original without a parent still gets a field that is wired and registered, but it is not
    // added to any container here.
    if (auto parent = toReplace->parent())
        parent->addChild(field);
    field->setupEventListeners(true, true, true);
    instances().emplace_back(identifier, field);
    return field;
}

std::shared_ptr<MovingNativeText> MovingNativeText::getById(std::string_view identifier)
{
    // The unchecked cast holds because this registry is local to the file and only replaceInstance
    // fills it, with MovingNativeText objects. A null result stays null.
    return std::static_pointer_cast<MovingNativeText>(findIn(instances(), identifier));
}

void MovingNativeText::dispose(std::string_view identifier)
{
    disposeIn(instances(), identifier);
}

std::vector<std::shared_ptr<NativeText>> MovingNativeText::retrieveByScreen(std::string_view screenClass)
{
    return retrieveIn(instances(), screenClass);
}

void MovingNativeText::resetForTesting()
{
    for (auto& [id, field] : instances()) {
        // A field may have been disposed while its entry remained, so its stage text is not
        // disposed twice.
        if (!field->stageText()->disposed())
            field->stageText()->dispose();
    }
    instances().clear();
}

void MovingNativeText::setupEventListeners(bool focusIn, bool focusOut, bool keyUp)
{
    // The three flags matter only to the base class; the listeners below are added whatever their
    // values.
    NativeText::setupEventListeners(focusIn, focusOut, keyUp);
    std::weak_ptr<MovingNativeText> weak = weakSelf(this);
    // Takes a pointer to the callback member rather than the callback itself, so the member is
    // read at event time: one assigned after this call is still used and an empty one is skipped.
    // The locked pointer keeps the field alive while its callback runs.
    auto forward = [weak](KeyboardCallback MovingNativeText::*callback) {
        return [weak, callback](rt::Event& event) {
            auto field = weak.lock();
            if (field && (*field).*callback)
                ((*field).*callback)(event, field);
        };
    };
    st->addEventListener(
        rt::SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE, weak, forward(&MovingNativeText::onKeyboardActivate));
    st->addEventListener(
        rt::SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATING, weak, forward(&MovingNativeText::onKeyboardActivating));
    st->addEventListener(
        rt::SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE, weak, forward(&MovingNativeText::onKeyboardDeactivate));
    st->addEventListener(rt::KeyboardEvent::KEY_UP, weak, [weak](rt::KeyboardEvent& event) {
        if (auto field = weak.lock())
            field->onNewTextInput(event);
    });
    st->addEventListener(rt::Event::CHANGE, weak, [weak](rt::Event& event) {
        auto field = weak.lock();
        if (field && field->onTextChangeCallback)
            field->onTextChangeCallback(event);
    });
}

void MovingNativeText::onNewTextInput(rt::KeyboardEvent& event)
{
    // Key code 13 is Enter; other keys end here without a call.
    if (event.keyCode == 13 && onEnterPressed)
        onEnterPressed(event);
}

void MovingNativeText::onFocusIn()
{
    if (onFocus)
        onFocus(weakSelf(this).lock());
}

void MovingNativeText::onFocusOut()
{
    if (onFocusOutCallback)
        onFocusOutCallback(weakSelf(this).lock());
}

} // namespace brimble
