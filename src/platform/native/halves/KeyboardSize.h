#pragma once

namespace brimble::native {

// The keyboard-size extension's native half. On Apple devices its three functions do nothing and
// answer nothing; on Android the two measures answer nothing either (no soft keyboard is measured
// on the desktop), and the two Android-only adjustments are there and do nothing.
class KeyboardSize {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.KeyboardSize";
    static void registerHalf();
};

} // namespace brimble::native
