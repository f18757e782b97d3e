#pragma once

#include "runtime/values/Value.h"

#include <memory>

namespace rt {
class ExtensionContext;
}

namespace brimble {

// The keyboard-size extension: the soft keyboard's top and height as the device measures them,
// and whether the view pans for it. Without a native half no instance is kept and every call
// answers null.
class MeasureKeyboard {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.KeyboardSize";

    static MeasureKeyboard& getInstance();
    ~MeasureKeyboard();

    rt::Value getKeyboardHeight();
    rt::Value getKeyboardY();
    void setKeyboardAdjustDefault();
    void setKeyboardAdjustNothing();
    void setKeyboardStateUnchanged();

    static void resetForTesting();

private:
    MeasureKeyboard();
    rt::Value call(const char* name);

    static inline std::shared_ptr<rt::ExtensionContext> extContext;
};

} // namespace brimble
