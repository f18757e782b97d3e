#pragma once

#include "runtime/geom/Rectangle.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

// Where the soft keyboard stands, in stage coordinates, for the chat's comment box: a fixed
// rectangle per device on Apple devices, a rectangle measured once and stored on Android, and
// otherwise the bottom 35 % of the stage.
class KeyboardManager : public rt::EventDispatcher {
public:
    static constexpr const char* KEYBOARD_LOCAL_STORAGE_KEY = "keyboardSizeObject";
    static constexpr const char* KEYBOARD_LOCAL_T9_OLD_ANDROID = "keyboardWithT9SizeObject";

    static KeyboardManager& instance();

    bool hasSavedKeyboardSize();
    rt::Rectangle getKeyboardRect();
    rt::Rectangle tempRect() const;
    std::optional<rt::Rectangle> getSavedKeyboardRect(
        const std::optional<std::string>& orientationToReturn = std::nullopt);
    std::optional<rt::Rectangle> getRectFromKeyboardObject(
        const rt::Value& keyboardObj, const std::optional<std::string>& orientationToReturn = std::nullopt);
    void saveKeyboardRectToMemory();
    bool setT9ActivateOrNot(bool isActivated);
    // None when a member is not a number.
    static std::optional<rt::Rectangle> objectToRect(const rt::Value& obj);

    const std::string& currentKey() const { return _currentKey; }
    static void resetForTesting();

private:
    KeyboardManager() = default;
    static bool isLandscape();

    std::string _currentKey {KEYBOARD_LOCAL_STORAGE_KEY};
    rt::Value _keyboardSaved {rt::Value::newObject()};
};

} // namespace brimble
