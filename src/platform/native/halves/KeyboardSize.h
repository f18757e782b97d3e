#pragma once

namespace brimble::native {

// The keyboard-size extension's native half. On Apple devices its three functions do nothing and
// answer nothing. On Android the two measures answer the top and the height of the soft keyboard
// over the simulated device's stage (0 while it is down; nothing without a stage), and the two
// Android-only adjustments are there and do nothing (the desktop never pans the view).
class KeyboardSize {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.KeyboardSize";
    static void registerHalf();
};

} // namespace brimble::native
