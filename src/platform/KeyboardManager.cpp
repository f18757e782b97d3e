/*
 * Supplies the soft keyboard's rectangle and remembers measured ones. A lookup on iOS asks the
 * SDK's table for the stage; elsewhere it goes to the cached object under the current key, then to
 * storage, and getKeyboardRect() falls back to the bottom of the stage. Saving writes cache and
 * storage under that same key, so setT9ActivateOrNot() decides which record later reads and writes
 * use.
 */
#include "platform/KeyboardManager.h"

#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/utils/BrimTools.h"
#include "core/display/StageMetrics.h"
#include "core/seams/IGame.h"
#include "core/util/DeviceUtil.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/MeasureKeyboard.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

#include <cmath>
#include <memory>

namespace brimble {

namespace {

std::unique_ptr<KeyboardManager>& instanceSlot()
{
    static std::unique_ptr<KeyboardManager> instance;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::KeyboardManager", &KeyboardManager::resetForTesting};
    return instance;
}

// Null when no game is set or the game has no storage manager; callers then work from the cache
// alone.
brim::IStorageManager* storage()
{
    IGame* game = IGame::instance();
    return game ? game->storageManager().get() : nullptr;
}

// Fractions are cut toward zero before storing, so a y of 576.8 is kept as 576.
rt::Value rectObject(const rt::Rectangle& r)
{
    return rt::Value::object({{"x", std::trunc(r.x)}, {"y", std::trunc(r.y)}, {"width", std::trunc(r.width)},
        {"height", std::trunc(r.height)}});
}

} // namespace

KeyboardManager& KeyboardManager::instance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new KeyboardManager());
    return *slot;
}

// The cache and the chosen key go with the instance, so the next instance() reads storage again.
// References taken earlier are no longer valid.
void KeyboardManager::resetForTesting()
{
    instanceSlot().reset();
}

// A square stage counts as portrait.
bool KeyboardManager::isLandscape()
{
    return StageMetrics::stageHeight < StageMetrics::stageWidth;
}

// On a 640 by 960 stage this is y 624 and height 336, which together reach the bottom edge at 960.
rt::Rectangle KeyboardManager::tempRect() const
{
    const double h = StageMetrics::stageHeight;
    return {0, h * 0.65, static_cast<double>(StageMetrics::stageWidth), h * 0.35};
}

bool KeyboardManager::hasSavedKeyboardSize()
{
    return DeviceUtil::isiOS() || getSavedKeyboardRect().has_value();
}

rt::Rectangle KeyboardManager::getKeyboardRect()
{
    auto r = getSavedKeyboardRect();
    // A rectangle that ends below the stage is not used: on a 960 high stage, y 700 with height
    // 400 ends at 1100 and gives way to the fallback, while 500 with 400 ends at 900 and is kept.
    if (!r || r->y + r->height > StageMetrics::stageHeight)
        return tempRect();
    return *r;
}

// Without an orientation the stage's shape chooses the rectangle. On iOS the argument has no
// effect.
std::optional<rt::Rectangle> KeyboardManager::getSavedKeyboardRect(
    const std::optional<std::string>& orientationToReturn)
{
    if (DeviceUtil::isiOS()) {
        if (!StageMetrics::stage)
            return std::nullopt;
        try {
            return brim::Brim::tools().getiOSKeyboardRect(*StageMetrics::stage);
        } catch (const std::exception&) {
            return std::nullopt; // a screen the table does not know
        }
    }
    rt::Value object = _keyboardSaved.get(_currentKey);
    // Storage is asked only while the key is not cached. A null answer is not cached, so the next
    // call asks again.
    if (!_keyboardSaved.hasOwn(_currentKey)) {
        brim::IStorageManager* store = storage();
        object = store ? store->loadObject(_currentKey) : rt::Value::null();
    }
    return getRectFromKeyboardObject(object, orientationToReturn);
}

std::optional<rt::Rectangle> KeyboardManager::getRectFromKeyboardObject(
    const rt::Value& keyboardObj, const std::optional<std::string>& orientationToReturn)
{
    if (keyboardObj.isNullish())
        return std::nullopt;
    // The object becomes the cached one for the current key, even when no rectangle can be taken
    // from it below.
    _keyboardSaved.set(_currentKey, keyboardObj);
    const bool hasLandscape = keyboardObj.hasOwn("landscape");
    const bool hasPortrait = keyboardObj.hasOwn("portrait");
    // A landscape stage falls back to the portrait rectangle when no landscape one is stored, but
    // a portrait stage never takes the landscape one. A named orientation, further down, has no
    // fallback at all.
    if (!orientationToReturn) {
        if (isLandscape() && hasLandscape)
            return objectToRect(keyboardObj.get("landscape"));
        if (hasPortrait)
            return objectToRect(keyboardObj.get("portrait"));
        return std::nullopt;
    }
    const std::string& o = *orientationToReturn;
    if (hasLandscape && (o == "rotatedLeft" || o == "rotatedRight"))
        return objectToRect(keyboardObj.get("landscape"));
    if (hasPortrait && (o == "default" || o == "upsideDown"))
        return objectToRect(keyboardObj.get("portrait"));
    return std::nullopt;
}

std::optional<rt::Rectangle> KeyboardManager::objectToRect(const rt::Value& obj)
{
    rt::Rectangle r;
    double* fields[] = {&r.x, &r.y, &r.width, &r.height};
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        double n = obj.get(names[i]).toNumber();
        // A stored object holding anything but numbers is no rectangle.
        if (!std::isfinite(n))
            return std::nullopt;
        *fields[i] = n;
    }
    return r;
}

void KeyboardManager::saveKeyboardRectToMemory()
{
    try {
        if (DeviceUtil::isiOS())
            return;
        MeasureKeyboard& keyboard = MeasureKeyboard::getInstance();
        double h = keyboard.getKeyboardHeight().toNumber();
        // Anything below a tenth of the stage height is not taken for a keyboard: 96 on a 960 high
        // stage. The negated comparison also turns away NaN, which fails every comparison.
        if (!(h >= std::trunc(StageMetrics::stageHeight * 0.1)))
            return;
        rt::Rectangle rect {0, keyboard.getKeyboardY().toNumber(), 0, keyboard.getKeyboardHeight().toNumber()};
        if (!std::isfinite(rect.y) || !std::isfinite(rect.height))
            return;
        rt::Value size = rt::Value::newObject();
        // The new object replaces the stored one whole, so the rectangle of the other orientation
        // is copied over; otherwise measuring in portrait would lose the landscape one.
        if (isLandscape()) {
            size.set("landscape", rectObject(rect));
            if (auto portrait = getSavedKeyboardRect(std::string("default")))
                size.set("portrait", rectObject(*portrait));
        } else {
            size.set("portrait", rectObject(rect));
            if (auto landscape = getSavedKeyboardRect(std::string("rotatedLeft")))
                size.set("landscape", rectObject(*landscape));
        }
        _keyboardSaved.set(_currentKey, size);
        if (brim::IStorageManager* store = storage())
            store->storeObject(_currentKey, size);
    } catch (const std::exception&) {
        rt::trace("saveKeyboardRectToMemory failed");
    }
}

// Returns whether the key changed. On Android 10 with T9 on, the first call gives true and a
// repeat gives false; from 11 on the standard key stays.
bool KeyboardManager::setT9ActivateOrNot(bool isActivated)
{
    std::string previous = _currentKey;
    std::string next = KEYBOARD_LOCAL_STORAGE_KEY;
    if (DeviceUtil::isAndroid() && isActivated) {
        double version = rt::Value(AirCapabilities::instance().getOSVersion()).toNumber();
        if (version < 11)
            next = KEYBOARD_LOCAL_T9_OLD_ANDROID;
    }
    _currentKey = next;
    return _currentKey != previous;
}

} // namespace brimble
